#pragma once
// WebRunner: a run of the engine in a browser page, the Runner of the browser build. It owns the page's canvas and its WebGL2
// context, the GL renderer (the engine's render backend while it lives, the same renderer the
// desktop draws with), the page's input and the Web Audio output, and runs one engine frame
// per call to runFrame(), which the page's animation-frame callback makes:
//
//   auto runner = WebRunner::open(engine, options, &error);  // before the boot scene loads
//   engine.scenes().load(0);
//   emscripten_set_main_loop_arg(callRunFrame, runner.get(), 0, true);
//
// Each frame: the canvas follows the page's size and pixel ratio, then engine.runFrame with
// the time since the last frame (the engine's clock limits it). While the page is hidden the
// game clock stands still and the sound is suspended; both resume when it shows again, and
// the time away is not a frame. A page is closed by the person, so a web run never stops by
// itself.

#include "engine/runtime/engine.h"
#include "platform/gl/render/gl_render_backend.h"
#include "platform/gl/render/gl_renderer.h"
#include "platform/gl/text/glyph_atlas.h"
#include "platform/web/audio/web_audio_output.h"
#include "platform/web/canvas/webgl_canvas.h"
#include "platform/web/input/browser_input.h"
#include "platform/runner/runner.h"

#include <memory>
#include <string>

namespace sr {

struct WebOptions {
  std::string canvasSelector = "#canvas";
  // The TTF file texts are drawn with, in the bundle's file system.
  std::string fontPath = "/fonts/DejaVuSans.ttf";
  // Above 0: every frame counts this long instead of the time it took, so that the game
  // moves per frame, as a headless run's --dt does (the browser test, whose frames on a
  // loaded machine come seconds apart).
  float fixedFrameSeconds = 0;
};

// What the page can read back about the frames run (the browser test and the benchmark).
struct WebFrameStats {
  long long framesRun = 0;          // engine frames since the start (none while hidden)
  double lastFrameMilliseconds = 0;  // time spent in the last engine frame, drawing included
  double meanFrameMilliseconds = 0;  // the same, a running mean over about MeanFrameCount frames
  int drawCallCount = 0;             // of the last frame
};

class WebRunner final : public Runner {
 public:
  static constexpr int MeanFrameCount = 120;

  // Builds the font atlas, opens the canvas's WebGL2 context and the renderer, starts
  // listening to the page and becomes the engine's render backend and audio output. On
  // failure (no WebGL2, a missing font) returns nullptr and sets `error` to one line.
  static std::unique_ptr<WebRunner> open(Engine& engine, const WebOptions& options, std::string* error);
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;
  // Gives the engine back its null backend and its recorder, then lets go of the page.
  ~WebRunner() override;

  // ---- Runner
  // One browser frame: one engine frame, or nothing while the page is hidden.
  bool runFrame() override;
  const std::string& stopReason() const override { return stopReason_; }
  PointerQueue& pointerQueue() override { return pointerQueue_; }
  std::string_view name() const override { return "web"; }
  bool personAtIt() const override { return true; }

  bool paused() const { return paused_; }
  const WebFrameStats& stats() const { return stats_; }
  float fixedFrameSeconds() const { return fixedFrameSeconds_; }
  WebGlCanvas& canvas() { return *canvas_; }

  // The page was hidden (true) or shown again (false). Called by the visibility listener.
  void setPaused(bool paused);

 private:
  WebRunner(Engine& engine, std::unique_ptr<WebGlCanvas> canvas, GlyphAtlas atlas,
            std::unique_ptr<GlRenderer> renderer, float fixedFrameSeconds);
  void frameShown();

  Engine& engine_;
  std::unique_ptr<WebGlCanvas> canvas_;
  GlyphAtlas atlas_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlRenderBackend> backend_;
  WebAudioOutput audio_;
  std::unique_ptr<BrowserInput> input_;
  PointerQueue pointerQueue_;
  std::string stopReason_;  // stays empty: a page does not end its own run

  double lastFrameStart_ = 0;  // milliseconds of the page's clock; 0: no frame yet
  float fixedFrameSeconds_ = 0;
  bool paused_ = false;
  bool firstFrameShown_ = false;
  WebFrameStats stats_;
};

}  // namespace sr
