#pragma once
// A headless engine over a temporary assets folder, with the probe components registered.
// Tests write the scene and template files they need, then load and run frames.

#include "platform/headless/headless_runner.h"
#include "tests/support/probe.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sr::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    journal().clear();
    makeEngine();
  }

  void makeEngine() {
    runner.reset();
    engine.reset();
    engine = std::make_unique<Engine>(EngineSettings{assets.str(), 1});
    engine->registry().add<Probe>();
    engine->registry().add<EarlyProbe>();
    engine->log().setCapture(true);
    engine->log().useStream(discard);
    runner = std::make_unique<HeadlessRunner>(*engine);
  }

  // Writes a scene file and a build list naming `scenes` in order.
  void writeBuildList(std::initializer_list<std::string> scenes) {
    std::string list = "{\"scenes\": [";
    bool first = true;
    for (const std::string& s : scenes) {
      list += (first ? "\"" : ", \"") + s + "\"";
      first = false;
    }
    assets.write("scenes/build.json", list + "]}");
    ASSERT_TRUE(engine->scenes().loadBuildList());
  }

  World& world() { return engine->world(); }
  Object* find(const std::string& path) { return world().find(path); }
  template <class T = Probe>
  T* probe(const std::string& path) {
    Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }
  void frames(int n = 1) { runner->runFrames(n); }

  TempFolder assets;
  std::ostringstream discard;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace sr::test
