// A whole process from start to the first frame of an empty scene, headless: timed from
// outside (farm-bench) to see the cost a player or a test run pays before anything moves. The
// first frame's own moment goes where SIGNRUNNER_FIRST_FRAME_MARK says (first_frame_mark.h).
#include "engine/runtime/engine.h"
#include "platform/headless/headless_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

int main() {
  std::string error;
  std::optional<sr::FirstFrameMark> mark = sr::FirstFrameMark::fromEnvironment(&error);
  if (!mark) {
    std::fprintf(stderr, "first_frame_probe: %s\n", error.c_str());
    return 2;
  }
  auto folder = std::filesystem::temp_directory_path() / "signrunner-first-frame";
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes/empty.json") << "{\"objects\": []}";
  sr::Engine engine(sr::EngineSettings{folder.string(), 1});
  if (!engine.scenes().loadFile("scenes/empty.json")) return 1;
  sr::HeadlessRunner runner(engine);
  runner.markFirstFrame(std::move(*mark));
  runner.runFrames(1);
  std::printf("first frame at %.3f s of game time\n", engine.clock().gameTime());
  return 0;
}
