#pragma once
// An engine over the game's own assets folder (not a temporary one), for tests that check
// the shipped assets: that they load, copy and behave as the game expects.

#include "platform/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sr::test {

class GameAssetsTest : public ::testing::Test {
 protected:
  GameAssetsTest() {
    engine.log().setCapture(true);
    engine.log().useStream(discard);
  }

  // A copy of the template at `path` as a root at the origin; null (and a failed test) when
  // the template is refused.
  Object* copyTemplate(const std::string& path) {
    std::string error;
    Object* prototype = engine.templates().prototype(path, &error);
    EXPECT_NE(prototype, nullptr) << error;
    return prototype ? &engine.instantiate(*prototype, Vec3{}, Quat::identity()) : nullptr;
  }

  // The captured log lines that contain `fragment`, one per line, for failure messages.
  std::string loggedLines(const std::string& fragment) {
    std::string out;
    for (const std::string& line : engine.log().captured())
      if (line.find(fragment) != std::string::npos) out += line + "\n";
    return out;
  }

  void frames(int count) { runner.runFrames(count); }
  void seconds(double s) { runner.runSeconds(s); }

  std::ostringstream discard;  // before the engine, whose log writes to it until the end
  Engine engine{EngineSettings{std::string(SIGNRUNNER_SOURCE_DIR) + "/assets", 1}};
  HeadlessRunner runner{engine};
};

}  // namespace sr::test
