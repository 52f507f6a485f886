#pragma once
// WindowOpening: the window, its GL ES 3.0 context and the renderer, opened on a thread of
// their own. Under a software GL driver this is the longest step of a start (SDL's video,
// the driver's libraries, the shaders) and it needs nothing from the game, so the level
// loads meanwhile. The opening thread lets go of the context when done; take() makes it
// current on the thread that asks. Until take() returns, SDL's video belongs to the opening
// thread: nobody else may poll events or call a window function.

#include "platform/desktop/window/desktop_window.h"
#include "platform/gl/render/gl_renderer.h"

#include <future>
#include <memory>
#include <string>

struct SDL_Thread;

namespace sr {

class WindowOpening {
 public:
  struct Opened {
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GlRenderer> renderer;  // made in the window's context
    std::string error;                     // set when either is missing
  };

  // Starts opening (on the calling thread where no thread can be had). `atlas` is read by
  // the opening thread and must neither change nor go until take() (or the destructor) has
  // returned.
  WindowOpening(const WindowSettings& settings, const GlyphAtlas& atlas);
  WindowOpening(const WindowOpening&) = delete;
  WindowOpening& operator=(const WindowOpening&) = delete;
  // Waits for the thread; what it opened and nobody took is closed.
  ~WindowOpening();

  // Ready once SDL's video has started (or failed to): from then on another thread may start
  // an SDL subsystem of its own (the audio device) without racing the window's hints. A copy
  // stays valid after this opening is gone.
  std::shared_future<void> videoStarted() const { return videoStarted_; }

  // Waits for the opening to end and makes the context current on the calling thread. The
  // first call has the result; later calls get an empty one.
  Opened take();

 private:
  static int run(void* opening);
  void open();

  WindowSettings settings_;
  const GlyphAtlas& atlas_;
  Opened opened_;
  std::promise<void> videoStartedPromise_;
  std::shared_future<void> videoStarted_ = videoStartedPromise_.get_future().share();
  // An SDL thread, not a std::thread: SDL frees what it keeps for a thread (the current GL
  // context, the last error) only for the threads it started itself. Null once joined.
  SDL_Thread* thread_ = nullptr;
  bool openedHere_ = false;  // no thread could be had, so the constructor opened it
};

}  // namespace sr
