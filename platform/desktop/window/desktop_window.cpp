/*
 * Opens an SDL window with an OpenGL ES 3.0 context and closes both in reverse order. Video is
 * started first, and each successful start is paired with one stop: by the window's destructor, or
 * by the opening itself when the window or context cannot be made. Starting and stopping video
 * take the shared SDL set-up turn; creating the window and context does not. The context can then
 * be passed between threads by releasing it on one and making it current on another.
 */
#include "platform/desktop/window/desktop_window.h"

#include "platform/desktop/sdl/sdl_set_up.h"
#include "platform/gl/objects/gl_api.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace sr {

bool DesktopWindow::displayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display.
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool DesktopWindow::startVideo(std::string* error) {
  // Held over the hints and the start together, since the hints must be in place before the video
  // subsystem reads them.
  std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();
  // A touch already arrives as a touch; the mouse events SDL makes from it are ignored by
  // the input mapper (they carry SDL_TOUCH_MOUSEID), and the mouse makes no touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = std::string("window: cannot start SDL video: ") + SDL_GetError();
  return false;
}

// Takes the turn itself, so it must not be called by a thread that already holds it: the mutex is
// not recursive. SDL counts the starts of a subsystem, so video ends only with the last stop.
void DesktopWindow::stopVideo() {
  std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings, std::string* error) {
  if (!startVideo(error)) return nullptr;
  return openOnStartedVideo(settings, error);
}

std::unique_ptr<DesktopWindow> DesktopWindow::openOnStartedVideo(const WindowSettings& settings, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<DesktopWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  auto quitVideo = [] { stopVideo(); };

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.size.width,
                                        settings.size.height, flags);
  if (!window) {
    // The message is built before any clean-up, because later SDL calls could replace the error
    // text that SDL_GetError returns.
    std::unique_ptr<DesktopWindow> none = fail("window: cannot open a " +
                                               std::to_string(settings.size.width) + "x" +
                                               std::to_string(settings.size.height) + " window");
    quitVideo();
    return none;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::unique_ptr<DesktopWindow> none = fail("window: no OpenGL ES 3.0 context");
    SDL_DestroyWindow(window);
    quitVideo();
    return none;
  }
  SDL_GL_MakeCurrent(window, context);
  // Late swaps tear rather than halve the frame rate where the driver allows it.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context));
}

// The context goes before its window, and video stops last because both depend on it.
DesktopWindow::~DesktopWindow() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  stopVideo();
}

WindowSize DesktopWindow::sizePoints() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

WindowSize DesktopWindow::drawablePixels() const {
  WindowSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

void DesktopWindow::present() { SDL_GL_SwapWindow(window_); }

void DesktopWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

// A GL context can be current on only one thread at a time, so this has to run on the thread that
// holds it before another calls makeCurrent().
void DesktopWindow::letGoOfContext() { SDL_GL_MakeCurrent(window_, nullptr); }

// Needs the context current on the calling thread; a string that GL does not return shows as "?".
std::string DesktopWindow::driverDescription() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

}  // namespace sr
