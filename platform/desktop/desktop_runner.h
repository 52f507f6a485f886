#pragma once
// DesktopRunner: a run of the engine in an SDL2 window. It owns the window and its GL ES 3.0
// context, the renderer (the engine's render backend while it lives), the audio device and
// the input mapping, and runs one frame per call to runFrame(), so the caller's loop (the
// executable, or a browser's frame callback later) stays in charge:
//
//   auto runner = DesktopRunner::open(engine, options, &error);  // before the boot scene loads
//   engine.scenes().load(0);
//   while (runner->runFrame()) { /* the app's own checks */ }
//   log(runner->stopReason());
//
// The window opens on a thread (WindowOpening) while the boot scene and the first level load;
// the first frame's drawing waits for it. Until then the screen is the size asked for.
//
// Each frame: window and input events, then engine.runFrame with the frame's real time (or
// the fixed one), in which the frame is shown (screenshots read it first) and the audio
// queue is topped up from the engine's mixer. While the window is minimised or unfocused
// the game clock stands still and the sound pauses; both resume when it comes back.
// Closing the window or Escape ends the run. Its pointer queue takes an input script's
// pointer events, so a script plays in the window as it does headless.

#include "engine/runtime/engine.h"
#include "platform/desktop/audio/audio_device.h"
#include "platform/desktop/audio/device_audio_output.h"
#include "platform/desktop/desktop_options.h"
#include "platform/desktop/input/keyboard_play.h"
#include "platform/input/pointer_tracker.h"
#include "platform/gl/render/gl_render_backend.h"
#include "platform/gl/render/gl_renderer.h"
#include "platform/gl/text/glyph_atlas.h"
#include "platform/desktop/window/desktop_window.h"
#include "platform/desktop/window/window_opening.h"
#include "platform/runner/runner.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

union SDL_Event;

namespace sr {

class DesktopRunner final : public Runner {
 public:
  // Starts opening the window with its renderer, builds the font atlas (or reads the kept
  // one) meanwhile, starts opening the audio device, and becomes the engine's render
  // backend. The window opens on a thread of its own while the level loads, and the first
  // frame's drawing waits for it; the audio device opens on another (it can take a tenth of
  // a second, the more so on a machine without sound) and is attached right after the
  // first frame is shown (none: one log line, silent play). With no display or a missing or
  // broken font, returns nullptr and sets `error` to one line saying what is missing and how
  // to get it. A window that cannot open (no GL ES 3.0) ends the run at its first frame:
  // failed() is then true and stopReason() says why.
  static std::unique_ptr<DesktopRunner> open(Engine& engine, const DesktopOptions& options, std::string* error);
  DesktopRunner(const DesktopRunner&) = delete;
  DesktopRunner& operator=(const DesktopRunner&) = delete;
  // Gives the engine back its null backend, then closes audio, renderer and window.
  ~DesktopRunner();

  // ---- Runner
  // One frame (or, while paused, one wait for the window to come back). Returns false once
  // the run is over: the window closed, Escape, or the stop time reached; stopReason() says
  // which.
  bool runFrame() override;
  const std::string& stopReason() const override { return stopReason_; }
  // Scripted input (--input), in screen pixels of the window's drawable, stepped by the
  // fixed frame time, or by 1/60 s when frames take their real time.
  PointerQueue& pointerQueue() override { return scripted_; }
  std::string_view name() const override { return "desktop"; }
  bool personAtIt() const override { return true; }
  void recordInto(InputRecorder* recorder) override { recorder_ = recorder; }
  bool failed() const override { return failed_; }
  // The window, its context and SDL's video are then left open at the runner's end (the
  // renderer's GL objects and the audio device still close). False in a sanitizer's build,
  // where the closing is checked, and while the window is not open.
  bool leaveClosingToProcessEnd() override;
  // Written right after the first frame's swap.
  void markFirstFrame(FirstFrameMark mark) override { firstFrameMark_ = std::move(mark); }
  bool paused() const { return paused_; }

  // ---- what others plug in; the first three wait for the window to be open, and need it to
  // have opened
  GlRenderBackend& backend() { return awaitWindow(), *backend_; }
  GlRenderer& renderer() { return awaitWindow(), *renderer_; }
  DesktopWindow& window() { return awaitWindow(), *window_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  bool hasAudio() const { return audio_ != nullptr; }  // known once the first frame is shown

 private:
  // The engine's render backend from the start: its first call waits for the window, then
  // each call goes on to the GL backend (none once the window failed to open).
  class OpeningBackend final : public RenderBackend {
   public:
    explicit OpeningBackend(DesktopRunner& runner) : runner_(runner) {}
    void beginFrame(const RenderFrame& frame) override;
    void drawBatches(const RenderFrame& frame) override;
    void drawParticles(const RenderFrame& frame) override;
    void drawUi(const RenderFrame& frame, const UiFrame& ui) override;
    void endFrame(const RenderFrame& frame) override;

   private:
    DesktopRunner& runner_;
  };

  DesktopRunner(Engine& engine, const DesktopOptions& options, GlyphAtlas atlas, std::unique_ptr<WindowOpening> opening);
  // Takes the opened window, renderer and GL backend; false (and the run stopped) when the
  // window could not open.
  bool awaitWindow();
  void handleEvent(const SDL_Event& event);
  void setPaused(bool paused);
  void frameShown(const RenderFrame& frame);
  // Waits for the audio device's opening and plugs it into the engine, or logs why not.
  void attachAudio();
  void stop(std::string reason);
  Vec2 mouseToScreen(int x, int y) const;

  Engine& engine_;
  DesktopOptions options_;
  GlyphAtlas atlas_;
  std::unique_ptr<WindowOpening> opening_;  // until awaitWindow
  std::unique_ptr<DesktopWindow> window_;   // these three from awaitWindow on
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlRenderBackend> backend_;
  OpeningBackend openingBackend_{*this};
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<DeviceAudioOutput> audioOutput_;
  std::thread audioOpener_;  // joinable until attachAudio
  std::unique_ptr<AudioDevice> openedAudio_;
  std::string audioError_;

  PointerTracker pointer_;
  KeyboardSteering steering_;
  PointerQueue scripted_;
  std::vector<ScreenshotRequest> screenshots_;  // sorted by time, the next first
  InputRecorder* recorder_ = nullptr;
  FirstFrameMark firstFrameMark_;

  std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;  // none: the next is a first
  bool paused_ = false;
  bool stopped_ = false;
  bool failed_ = false;
  bool closedByProcessEnd_ = false;
  std::string stopReason_;
  int lastTracedDrawCalls_ = -1;
};

}  // namespace sr
