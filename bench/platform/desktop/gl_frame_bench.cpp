// One whole engine frame drawn by the GL renderer (Mesa's software renderer under xvfb-run,
// or whatever GL ES 3.0 driver the display has) into an off-screen target of 540 x 960 and
// 1080 x 1920, for the benchmark scene of 2,000 objects of 5 meshes and 10 materials. The
// time includes glFinish, so the driver's rasterising is counted, not only the calls.
// Counters: draw calls and triangles per frame.
#include "bench/platform/desktop/bench_scene.h"
#include "platform/gl/objects/offscreen_target.h"
#include "platform/gl/render/gl_render_backend.h"
#include "platform/desktop/window/desktop_window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace sr::bench {
namespace {

struct GlContext {
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

GlContext& context() {
  static GlContext* c = [] {
    auto* made = new GlContext;  // kept to the end: GL objects must not outlive the context
    if (!DesktopWindow::displayAvailable()) {
      made->error = "no display: run under xvfb-run";
      return made;
    }
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    made->window = DesktopWindow::open(settings, &made->error);
    if (!made->window) return made;
    auto ttf = GlyphAtlas::readFontFile(defaultFontPath(), &made->error);
    if (!ttf) return made;
    auto atlas = GlyphAtlas::build(*ttf, defaultFontPath(), &made->error);
    if (!atlas) return made;
    made->atlas = std::make_unique<GlyphAtlas>(std::move(*atlas));
    made->renderer = GlRenderer::create(*made->atlas, &made->error);
    return made;
  }();
  return *c;
}

void frameOfTwoThousandObjects(benchmark::State& state) {
  GlContext& gl = context();
  if (!gl.renderer) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::string error;
  std::optional<OffscreenTarget> target = OffscreenTarget::make(width, height, &error);
  if (!target) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine(EngineSettings{SIGNRUNNER_SOURCE_DIR "/assets", 1});
  buildBenchScene(engine, 2000, 5, 10);
  GlRenderBackend backend(*gl.renderer, *gl.atlas, engine.render().textures(), engine.log());
  engine.render().setBackend(&backend);
  engine.screen().setSize(static_cast<float>(width), static_cast<float>(height));
  target->bind();
  engine.runFrame(1.0f / 60);  // uploads the meshes once, outside the timing
  glFinish();
  for (auto _ : state) {
    engine.runFrame(1.0f / 60);
    glFinish();
  }
  state.counters["drawCalls"] = backend.lastFrameStats().drawCallCount;
  state.counters["triangles"] = static_cast<double>(backend.lastFrameStats().triangleCount);
  engine.render().setBackend(nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
BENCHMARK(frameOfTwoThousandObjects)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr::bench
