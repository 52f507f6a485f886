#pragma once
// The SDL2 window and its OpenGL ES 3.0 context: portrait by default, resizable, high-DPI aware
// (drawn at the drawable's full pixel count), vsync when asked. The desktop app opens one at
// start and closes it at exit; tests and benchmarks open a hidden one and draw off-screen.

#include "platform/desktop/desktop_options.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace sr {

struct WindowSettings {
  WindowSize size = DesktopOptions::DefaultWindowSize;
  bool hidden = false;
  bool vsync = true;
  std::string title = "Sign Runner";
};

class DesktopWindow {
 public:
  // Starts SDL video, opens the window and makes its GL ES 3.0 context current. On failure
  // (no display, no GL ES 3.0 driver) returns nullptr and sets `error` to the cause.
  static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string* error);
  // The same on SDL video the caller has started (startVideo), whose start the window takes
  // over: it stops the video when it closes, or at once when it cannot open. The caller
  // takes no SDL set-up turn after its start, so a subsystem that another thread is starting
  // meanwhile (the audio device's, a tenth of a second) never holds the window up.
  static std::unique_ptr<DesktopWindow> openOnStartedVideo(const WindowSettings& settings, std::string* error);

  // SDL's video subsystem with the window's hints, started (false, `error` set, when it
  // cannot be) and stopped again; each window holds a start of its own while it lives. SDL's
  // hints are not safe to set while another thread reads them: a thread that starts other
  // SDL subsystems waits until this has returned.
  static bool startVideo(std::string* error);
  static void stopVideo();
  // Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY set).
  static bool displayAvailable();

  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow();

  // The window's size in points (mouse coordinates) and its drawable in pixels; they differ
  // on a high-DPI screen.
  WindowSize sizePoints() const;
  WindowSize drawablePixels() const;

  // Shows the frame drawn into the default framebuffer.
  void present();
  // Makes this window's context the current one again (after another window's was).
  void makeCurrent();
  // Leaves the context current on no thread, so that another thread can make it its own.
  void letGoOfContext();

  SDL_Window* sdlWindow() const { return window_; }
  // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)": for the log line at start.
  std::string driverDescription() const;

 private:
  DesktopWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_;
  void* context_;  // SDL_GLContext
};

}  // namespace sr
