#include "platform/desktop/window/window_opening.h"

#include <SDL2/SDL.h>

#include <utility>

namespace sr {

WindowOpening::WindowOpening(const WindowSettings& settings, const GlyphAtlas& atlas)
    : settings_(settings), atlas_(atlas) {
  thread_ = SDL_CreateThread(&WindowOpening::run, "window opening", this);
  if (thread_) return;
  open();
  openedHere_ = true;
}

int WindowOpening::run(void* opening) {
  static_cast<WindowOpening*>(opening)->open();
  return 0;
}

void WindowOpening::open() {
  const bool started = DesktopWindow::startVideo(&opened_.error);
  videoStartedPromise_.set_value();
  if (!started) return;
  opened_.window = DesktopWindow::open(settings_, &opened_.error);
  DesktopWindow::stopVideo();  // the window holds a start of its own
  if (!opened_.window) return;
  opened_.renderer = GlRenderer::create(atlas_, &opened_.error);
  opened_.window->letGoOfContext();  // also on failure: the taker closes the window
}

WindowOpening::~WindowOpening() {
  // The renderer goes before the window (the members' reverse order), while its context
  // is current.
  Opened left = take();
}

WindowOpening::Opened WindowOpening::take() {
  if (thread_) {
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  } else if (!openedHere_) {
    return {};
  }
  openedHere_ = false;
  if (opened_.window) opened_.window->makeCurrent();
  return std::move(opened_);
}

}  // namespace sr
