#include "platform/web/web_runner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace sr {
namespace {

// The frame time of a first frame, which has no last one to measure from.
constexpr float NominalFrameSeconds = 1.0f / 60;

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  static_cast<WebRunner*>(user)->setPaused(event->hidden != 0);
  return EM_FALSE;
}

// Tells the page that the first frame is on the canvas, for the start-up measurement.
EM_JS(void, pageFirstFrameShown, (), {
  if (Module.signrunnerPage) Module.signrunnerPage.firstFrameShown();
});

std::string pixelsText(CanvasPixels p) { return std::to_string(p.width) + "x" + std::to_string(p.height); }

}  // namespace

std::unique_ptr<WebRunner> WebRunner::open(Engine& engine, const WebOptions& options, std::string* error) {
  std::optional<std::vector<std::uint8_t>> ttf = GlyphAtlas::readFontFile(options.fontPath, error);
  if (!ttf) return nullptr;
  std::optional<GlyphAtlas> atlas = GlyphAtlas::build(*ttf, options.fontPath, error);
  if (!atlas) return nullptr;
  std::unique_ptr<WebGlCanvas> canvas = WebGlCanvas::open(options.canvasSelector, error);
  if (!canvas) return nullptr;
  std::unique_ptr<GlRenderer> renderer = GlRenderer::create(*atlas, error);
  if (!renderer) return nullptr;
  return std::unique_ptr<WebRunner>(new WebRunner(engine, std::move(canvas), std::move(*atlas), std::move(renderer),
                                                  options.fixedFrameSeconds));
}

WebRunner::WebRunner(Engine& engine, std::unique_ptr<WebGlCanvas> canvas, GlyphAtlas atlas,
                     std::unique_ptr<GlRenderer> renderer, float fixedFrameSeconds)
    : engine_(engine),
      canvas_(std::move(canvas)),
      atlas_(std::move(atlas)),
      renderer_(std::move(renderer)),
      backend_(std::make_unique<GlRenderBackend>(*renderer_, atlas_, engine.render().textures(), engine.log())),
      pointerQueue_(fixedFrameSeconds > 0 ? fixedFrameSeconds : NominalFrameSeconds),
      fixedFrameSeconds_(fixedFrameSeconds) {
  backend_->setFrameDone([this](const RenderFrame&) { frameShown(); });
  engine_.render().setBackend(backend_.get());
  engine_.audio().setOutput(&audio_);
  input_ = std::make_unique<BrowserInput>(*canvas_, engine_.pointer(), engine_.ui(), engine_.log());
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibilityChange);

  const CanvasPixels pixels = canvas_->pixels();
  // Known before the first frame, so scenes loaded now lay out for this page.
  engine_.screen().setSize(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  engine_.log().info("web: canvas " + pixelsText(pixels) + " pixels at pixel ratio " +
                     std::to_string(canvas_->pixelRatio()).substr(0, 4) + ", " + canvas_->driverDescription());
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
    setPaused(true);
}

WebRunner::~WebRunner() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  input_.reset();
  engine_.audio().setOutput(nullptr);
  engine_.render().setBackend(nullptr);
  backend_.reset();
  renderer_.reset();  // GL objects go while the context is still there
  canvas_.reset();
}

bool WebRunner::runFrame() {
  if (paused_) return true;
  const double start = emscripten_get_now();
  const float realSeconds = fixedFrameSeconds_ > 0 ? fixedFrameSeconds_
                            : lastFrameStart_ == 0 ? NominalFrameSeconds
                                                   : static_cast<float>((start - lastFrameStart_) / 1000.0);
  lastFrameStart_ = start;

  const CanvasPixels before = canvas_->pixels();
  const CanvasPixels pixels = canvas_->syncSize();
  if (!(pixels == before)) engine_.log().info("web: canvas " + pixelsText(pixels) + " pixels");
  engine_.screen().setSize(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  engine_.pointer().setMouseXFromKeys(input_->keysMouseX());
  pointerQueue_.applyDue(engine_.pointer(), engine_.clock().gameTime() + std::min(realSeconds, Clock::MaxFrameSeconds));
  engine_.runFrame(realSeconds);  // draws through the backend and feeds the page's sound

  const double spent = emscripten_get_now() - start;
  ++stats_.framesRun;
  stats_.lastFrameMilliseconds = spent;
  // The plain mean of the first MeanFrameCount frames, then each new frame weighs 1/MeanFrameCount.
  const double n = static_cast<double>(std::min<long long>(stats_.framesRun, MeanFrameCount));
  stats_.meanFrameMilliseconds += (spent - stats_.meanFrameMilliseconds) / n;
  stats_.drawCallCount = renderer_->lastFrameStats().drawCallCount;
  return true;
}

void WebRunner::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  WebAudioOutput::setPaused(paused);
  if (paused) input_->releaseAll();  // the page will not see fingers or keys lift while hidden
  lastFrameStart_ = 0;                // the time away is not a frame
  engine_.log().info(paused ? "web: paused (page hidden)" : "web: resumed");
}

void WebRunner::frameShown() {
  // The browser shows the canvas when the frame's callback returns; nothing to swap.
  if (firstFrameShown_) return;
  firstFrameShown_ = true;
  pageFirstFrameShown();
}

}  // namespace sr
