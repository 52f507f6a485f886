#pragma once
// WindowOpening: the window, its GL ES 3.0 context and the renderer, opened on a thread of
// their own. Under a software GL driver this is the longest step of a start (SDL's video,
// the driver's libraries, the shaders) and it needs nothing from the game, so the level
// loads meanwhile. It needs the glyph atlas only for the renderer, once the context is made:
// the atlas is read (or built, on a first start) while SDL's video starts. The opening
// thread lets go of the context when done; take() makes it current on the thread that
// asks. Until take() returns, SDL's video belongs to the opening thread: nobody else may
// poll events or call a window function.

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

  // Starts opening on a thread of its own; where none can be had, SDL's video starts now and
  // the rest waits for take().
  explicit WindowOpening(const WindowSettings& settings);
  WindowOpening(const WindowOpening&) = delete;
  WindowOpening& operator=(const WindowOpening&) = delete;
  // Waits for the thread; what it opened and nobody took is closed.
  ~WindowOpening();

  // Ready once SDL's video has started (or failed to): from then on another thread may start
  // an SDL subsystem of its own (the audio device) without racing the window's hints. A copy
  // stays valid after this opening is gone.
  std::shared_future<void> videoStarted() const { return videoStarted_; }

  // Hands over the atlas the renderer uploads; the opening waits for it once its context is
  // made. It is read by the opening thread and must neither change nor go until take() (or
  // the destructor) has returned. nullptr calls the opening off: no window is made if it is
  // not made yet, and what was opened is closed. Only the first call counts.
  void provideAtlas(const GlyphAtlas* atlas);

  // Waits for the opening to end and makes the context current on the calling thread. The
  // first call has the result; later calls get an empty one. An opening given no atlas is
  // called off first.
  Opened take();

 private:
  static int run(void* opening);
  bool startVideo();   // false: opened_.error says why
  void openWindow();   // the window, its context, then (given the atlas) the renderer

  WindowSettings settings_;
  std::promise<const GlyphAtlas*> atlasPromise_;
  std::shared_future<const GlyphAtlas*> atlas_ = atlasPromise_.get_future().share();
  bool atlasProvided_ = false;  // read and written by the owner's thread only
  Opened opened_;
  std::promise<void> videoStartedPromise_;
  std::shared_future<void> videoStarted_ = videoStartedPromise_.get_future().share();
  // An SDL thread, not a std::thread: SDL frees what it keeps for a thread (the current GL
  // context, the last error) only for the threads it started itself. Null once joined.
  SDL_Thread* thread_ = nullptr;
  // No thread could be had: the constructor started the video (videoRunning_ when it
  // could), and take() opens the rest.
  bool openedHere_ = false;
  bool videoRunning_ = false;
};

}  // namespace sr
