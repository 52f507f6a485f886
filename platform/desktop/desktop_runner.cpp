#include "platform/desktop/desktop_runner.h"

#include "platform/input/key_buttons.h"
#include "platform/runner/input_recorder.h"
#include "platform/desktop/input/pointer_mapping.h"
#include "platform/desktop/screenshot/png_writer.h"
#include "platform/gl/text/glyph_atlas_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

namespace sr {
namespace {

// The frame time scripted drags are stepped by when frames take their real time.
constexpr float NominalFrameSeconds = 1.0f / 60;
// With vsync asked for, a frame lasts at least this long: where the driver cannot wait for
// the display (a virtual X server, some remote desktops) the loop would otherwise spin a
// core at thousands of frames a second. Faster than any display, so vsync still paces.
constexpr double ShortestVsyncFrameSeconds = 1.0 / 144;
// While paused the loop sleeps in the event queue, waking this often to stay responsive.
constexpr int PausedWaitMilliseconds = 100;

// A sanitizer's build closes the window as any runner that does not end the process does, so
// that the sanitizer checks the closing too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool ClosingIsChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool ClosingIsChecked = true;
#else
constexpr bool ClosingIsChecked = false;
#endif
#else
constexpr bool ClosingIsChecked = false;
#endif

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}


}  // namespace

std::unique_ptr<DesktopRunner> DesktopRunner::open(Engine& engine, const DesktopOptions& options, std::string* error) {
  const std::string fontPath = options.fontPath.empty() ? defaultFontPath() : options.fontPath;
  auto readAtlas = [&] { return loadOrBuildGlyphAtlas(fontPath, options.atlasCachePath, engine.log(), error); };
  if (!DesktopWindow::displayAvailable()) {
    // A missing font is the likelier fault to report, and needs no window to find.
    if (!readAtlas()) return nullptr;
    if (error) *error = "window: no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return nullptr;
  }
  // The window starts opening first: SDL's video starts while the atlas is read, or built
  // on a first start. A missing font calls the opening off before it shows a window.
  WindowSettings settings;
  settings.size = options.windowSize;
  settings.hidden = options.hiddenWindow;
  settings.vsync = options.vsync;
  auto opening = std::make_unique<WindowOpening>(settings);
  std::optional<GlyphAtlas> atlas = readAtlas();
  if (!atlas) return nullptr;
  return std::unique_ptr<DesktopRunner>(new DesktopRunner(engine, options, std::move(*atlas), std::move(opening)));
}

DesktopRunner::DesktopRunner(Engine& engine, const DesktopOptions& options, GlyphAtlas atlas,
                             std::unique_ptr<WindowOpening> opening)
    : engine_(engine),
      options_(options),
      atlas_(std::move(atlas)),
      opening_(std::move(opening)),
      pointer_(engine.pointer()),
      scripted_(options.fixedFrameSeconds ? *options.fixedFrameSeconds : NominalFrameSeconds),
      screenshots_(options.screenshots) {
  std::stable_sort(screenshots_.begin(), screenshots_.end(),
                   [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.atSeconds < b.atSeconds; });
  opening_->provideAtlas(&atlas_);
  if (!options.silent) {
    audioOpener_ = std::thread([this, videoStarted = opening_->videoStarted()] {
      videoStarted.wait();
      openedAudio_ = AudioDevice::open(&audioError_);
    });
    // The device will mix the scene's clips: the long ones start on their threads as the
    // scene loads, not when the device attaches after the first frame.
    engine_.audio().clips().makeSamples();
  }
  engine_.render().setBackend(&openingBackend_);
  // Known before the first frame, so scenes loaded now lay out for this window: the size
  // asked for, which is the window's until the system resizes it.
  engine_.screen().setSize(static_cast<float>(options.windowSize.width), static_cast<float>(options.windowSize.height));
}

bool DesktopRunner::awaitWindow() {
  if (!opening_) return backend_ != nullptr;
  WindowOpening::Opened opened = opening_->take();
  opening_.reset();
  if (!opened.renderer) {
    failed_ = true;
    stop(opened.error);
    return false;
  }
  window_ = std::move(opened.window);
  renderer_ = std::move(opened.renderer);
  backend_ = std::make_unique<GlRenderBackend>(*renderer_, atlas_, engine_.render().textures(), engine_.log());
  backend_->setFrameDone([this](const RenderFrame& frame) { frameShown(frame); });
  const WindowSize points = window_->sizePoints(), pixels = window_->drawablePixels();
  engine_.log().info("desktop: window " + std::to_string(points.width) + "x" + std::to_string(points.height) +
                     " (" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " pixels), " +
                     window_->driverDescription());
  return true;
}

void DesktopRunner::OpeningBackend::beginFrame(const RenderFrame& frame) {
  if (runner_.opening_) {
    // The first frame would wait for the window here; the textures it draws with are
    // painted meanwhile instead of at their upload.
    for (const DrawBatch& b : frame.batches)
      if (b.material && b.material->mainTexture) b.material->mainTexture->pixels();
    for (const ParticleBatch& b : frame.particleBatches)
      if (b.texture) b.texture->pixels();
  }
  if (runner_.awaitWindow()) runner_.backend_->beginFrame(frame);
}

void DesktopRunner::OpeningBackend::drawBatches(const RenderFrame& frame) {
  if (runner_.backend_) runner_.backend_->drawBatches(frame);
}

void DesktopRunner::OpeningBackend::drawParticles(const RenderFrame& frame) {
  if (runner_.backend_) runner_.backend_->drawParticles(frame);
}

void DesktopRunner::OpeningBackend::drawUi(const RenderFrame& frame, const UiFrame& ui) {
  if (runner_.backend_) runner_.backend_->drawUi(frame, ui);
}

void DesktopRunner::OpeningBackend::endFrame(const RenderFrame& frame) {
  if (runner_.backend_) runner_.backend_->endFrame(frame);
}

void DesktopRunner::attachAudio() {
  audioOpener_.join();
  audio_ = std::move(openedAudio_);
  if (!audio_) {
    engine_.log().info(audioError_ + "; playing silent");
    return;
  }
  if (paused_) audio_->setPaused(true);
  audioOutput_ = std::make_unique<DeviceAudioOutput>(*audio_);
  engine_.audio().setOutput(audioOutput_.get());
  engine_.log().info("desktop: audio " + audio_->driverName() + ", 48000 Hz");
}

DesktopRunner::~DesktopRunner() {
  if (audioOpener_.joinable()) audioOpener_.join();
  engine_.render().setBackend(nullptr);
  // A window never waited for is closed once its opening ends, before anything else stops
  // an SDL subsystem.
  opening_.reset();
  openedAudio_.reset();
  if (audioOutput_) engine_.audio().setOutput(nullptr);
  audioOutput_.reset();
  audio_.reset();
  backend_.reset();
  renderer_.reset();  // GL objects go while the context is still there
  if (closedByProcessEnd_) {
    // The process ends next, and the window, the driver's context and threads and SDL's
    // video go with it: closing them one by one would only make the exit wait.
    static_cast<void>(window_.release());
    return;
  }
  window_.reset();
  // Each part quit its own subsystem; when nothing else in the process uses SDL, its last
  // resources (the session bus connection) go too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool DesktopRunner::leaveClosingToProcessEnd() {
  if (ClosingIsChecked || !window_) return false;
  closedByProcessEnd_ = true;
  return true;
}

void DesktopRunner::stop(std::string reason) {
  if (stopped_) return;
  stopped_ = true;
  stopReason_ = std::move(reason);
}

bool DesktopRunner::runFrame() {
  if (stopped_) return false;
  if (window_) {  // while the window opens, its events wait in the queue
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
  }
  if (stopped_) return false;
  if (paused_) {
    if (audioOpener_.joinable() && engine_.clock().frameCount() > 0) attachAudio();
    SDL_WaitEventTimeout(nullptr, PausedWaitMilliseconds);
    return true;
  }

  // The time since the last frame began; the first frame (and the first after a pause) has
  // no last one and counts as a nominal frame.
  // (std::chrono, not SDL's counter: SDL's timer may still be starting on the opening thread.)
  const auto now = std::chrono::steady_clock::now();
  const float realSeconds =
      lastFrameStart_ ? std::chrono::duration<float>(now - *lastFrameStart_).count() : NominalFrameSeconds;
  lastFrameStart_ = now;
  const float dt = options_.fixedFrameSeconds ? *options_.fixedFrameSeconds : realSeconds;

  const WindowSize pixels = window_ ? window_->drawablePixels() : options_.windowSize;
  engine_.screen().setSize(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  scripted_.applyDue(engine_.pointer(), engine_.clock().gameTime() + Clock::countedSeconds(dt));
  engine_.pointer().setMouseXFromKeys(steering_.mouseX());
  engine_.runFrame(dt);  // presents through frameShown and feeds the audio device
  if (opening_) awaitWindow();  // a frame that drew nothing did not wait for it
  // After the first frame is shown, so its log line lands at the same point of every run.
  if (audioOpener_.joinable()) attachAudio();
  if (stopped_) return false;  // the window did not open
  if (options_.vsync) {
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (spent < ShortestVsyncFrameSeconds)
      SDL_Delay(static_cast<Uint32>((ShortestVsyncFrameSeconds - spent) * 1000.0));
  }

  if (options_.stopAfterSeconds && engine_.clock().gameTime() >= *options_.stopAfterSeconds - 1e-9)
    stop("--seconds " + seconds(*options_.stopAfterSeconds) + " reached");
  return !stopped_;
}

Vec2 DesktopRunner::mouseToScreen(int x, int y) const {
  return windowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, window_->sizePoints(),
                             window_->drawablePixels());
}

void DesktopRunner::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: stop("the window was closed"); return;
    case SDL_WINDOWEVENT:
      if (options_.hiddenWindow || options_.playsInBackground) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(true); return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(false); return;
        default: return;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      pointer_.mouseButton(event.type == SDL_MOUSEBUTTONDOWN, mouseToScreen(event.button.x, event.button.y),
                           event.button.which == SDL_TOUCH_MOUSEID);
      return;
    case SDL_MOUSEMOTION:
      pointer_.mouseMoved(mouseToScreen(event.motion.x, event.motion.y), event.motion.which == SDL_TOUCH_MOUSEID);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      pointer_.finger(event.tfinger.fingerId, event.type != SDL_FINGERUP,
                      touchToScreen({event.tfinger.x, event.tfinger.y}, window_->drawablePixels()));
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      steering_.apply(keyActionOf(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      const KeyAction action = keyPressOf(event.key);
      if (action == KeyAction::Quit) {
        stop("Escape pressed");
        return;
      }
      if (action == KeyAction::None || action == KeyAction::SteerLeft || action == KeyAction::SteerRight) return;
      if (recorder_) recorder_->keyPressed(action);
      if (!pressButtonForKey(engine_.ui(), action))
        engine_.log().info(std::string("keys: ") + keyActionName(action) + ": no such button is showing");
      return;
    }
    default: return;
  }
}

void DesktopRunner::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (audio_) audio_->setPaused(paused);
  if (paused) {
    // The window will not see the button or keys going up while away.
    pointer_.releaseAll();
    steering_.release();
  }
  lastFrameStart_.reset();  // the time away is not a frame
  engine_.log().info(paused ? "desktop: paused (window minimised or in the background)" : "desktop: resumed");
}

void DesktopRunner::frameShown(const RenderFrame& frame) {
  const double now = engine_.clock().gameTime();
  while (!screenshots_.empty() && screenshots_.front().atSeconds <= now + 1e-9) {
    const ScreenshotRequest request = screenshots_.front();
    screenshots_.erase(screenshots_.begin());
    std::string error;
    if (writePng(readFramebufferPixels(frame.screenWidthPixels, frame.screenHeightPixels), request.path, &error))
      engine_.log().info("screenshot: " + request.path + " (frame " + std::to_string(engine_.clock().frameCount()) +
                         ", asked for " + seconds(request.atSeconds) + " s)");
    else
      engine_.log().info(error);
  }
  const FrameStats& stats = renderer_->lastFrameStats();
  if (engine_.log().tracing() && stats.drawCallCount != lastTracedDrawCalls_) {
    lastTracedDrawCalls_ = stats.drawCallCount;
    engine_.log().trace("render: " + std::to_string(stats.drawCallCount) + " draw calls, " +
                        std::to_string(stats.triangleCount) + " triangles");
  }
  window_->present();
  firstFrameMark_.frameDone();
}

}  // namespace sr
