// A whole process from start to the first frame shown in a window: SDL and the GL context,
// the font atlas, the shaders, the benchmark scene's uploads and one presented frame. Timed
// from outside (farm-bench), which also reads the peak memory. `--screenshot FILE` writes
// that first frame, to look at.
#include "bench/platform/desktop/bench_scene.h"
#include "platform/desktop/desktop_runner.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  sr::Engine engine(sr::EngineSettings{SIGNRUNNER_SOURCE_DIR "/assets", 1});
  engine.log().setCapture(false);
  sr::bench::buildBenchScene(engine, 2000, 5, 10);
  sr::DesktopOptions options;
  options.vsync = false;
  options.silent = true;
  options.stopAfterSeconds = 0;
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) options.screenshots.push_back({0, argv[2]});
  std::string error;
  auto runner = sr::DesktopRunner::open(engine, options, &error);
  if (!runner) {
    std::fprintf(stderr, "first_window_frame_probe: %s\n", error.c_str());
    return 1;
  }
  runner->runFrame();
  const sr::FrameStats& stats = runner->renderer().lastFrameStats();
  std::printf("first frame shown: %d draw calls, %lld triangles\n", stats.drawCallCount,
              static_cast<long long>(stats.triangleCount));
  return 0;
}
