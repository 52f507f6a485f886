// A whole process from start to the first frame shown in a window: SDL and the GL context,
// the font atlas, the shaders, the scene's uploads and one presented frame. Timed from
// outside (farm-bench), which also reads the peak memory. The scene is the benchmark scene
// (2,000 objects of 5 meshes and 10 materials) unless one is named.
//
//   first_window_frame_probe [--assets DIR --scene FILE] [--seconds S] [--size WxH] [--screenshot FILE]
//
// --seconds runs that much game time (in frames of 1/60 s) before the photographed frame,
// so a scene's animations are under way; --screenshot writes the last frame as a PNG.
#include "bench/platform/desktop/bench_scene.h"
#include "platform/desktop/desktop_runner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  std::string assets = SIGNRUNNER_SOURCE_DIR "/assets", scene, screenshot;
  double seconds = 0;
  sr::DesktopOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    std::string error;
    if (option == "--assets") assets = value;
    else if (option == "--scene") scene = value;
    else if (option == "--seconds") seconds = std::atof(value.c_str());
    else if (option == "--screenshot") screenshot = value;
    else if (option == "--size") {
      auto size = sr::parseWindowSize(value, &error);
      if (!size) {
        std::fprintf(stderr, "first_window_frame_probe: %s\n", error.c_str());
        return 2;
      }
      options.windowSize = *size;
    } else {
      std::fprintf(stderr, "first_window_frame_probe: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  sr::Engine engine(sr::EngineSettings{assets, 1});
  if (scene.empty()) sr::bench::buildBenchScene(engine, 2000, 5, 10);
  else if (!engine.scenes().loadFile(scene)) return 1;  // the log says why
  options.vsync = false;
  options.silent = true;
  options.hiddenWindow = true;
  options.fixedFrameSeconds = 1.0f / 60;
  options.stopAfterSeconds = seconds;
  if (!screenshot.empty()) options.screenshots.push_back({seconds, screenshot});
  std::string error;
  auto runner = sr::DesktopRunner::open(engine, options, &error);
  if (!runner) {
    std::fprintf(stderr, "first_window_frame_probe: %s\n", error.c_str());
    return 1;
  }
  while (runner->runFrame()) {
  }
  const sr::FrameStats& stats = runner->renderer().lastFrameStats();
  std::printf("frame %llu shown: %d draw calls, %lld triangles\n",
              static_cast<unsigned long long>(engine.clock().frameCount()), stats.drawCallCount,
              static_cast<long long>(stats.triangleCount));
  return 0;
}
