// A whole process from start to the first frame of an empty scene, headless: timed from
// outside (farm-bench) to see the cost a player or a test run pays before anything moves.
#include "engine/runtime/engine.h"
#include "platform/headless/headless_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main() {
  auto folder = std::filesystem::temp_directory_path() / "signrunner-first-frame";
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes/empty.json") << "{\"objects\": []}";
  sr::Engine engine(sr::EngineSettings{folder.string(), 1});
  if (!engine.scenes().loadFile("scenes/empty.json")) return 1;
  sr::HeadlessRunner(engine).runFrames(1);
  std::printf("first frame at %.3f s of game time\n", engine.clock().gameTime());
  return 0;
}
