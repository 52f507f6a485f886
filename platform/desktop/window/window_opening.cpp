#include "platform/desktop/window/window_opening.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <utility>

namespace sr {

WindowOpening::WindowOpening(const WindowSettings& settings) : settings_(settings) {
  thread_ = SDL_CreateThread(&WindowOpening::run, "window opening", this);
  if (thread_) return;
  // Without a thread, SDL's video starts now (others wait for it) and the rest in take(),
  // once the atlas is known.
  videoRunning_ = startVideo();
  openedHere_ = true;
}

int WindowOpening::run(void* opening) {
  auto& self = *static_cast<WindowOpening*>(opening);
  if (self.startVideo()) self.openWindow();
  return 0;
}

bool WindowOpening::startVideo() {
  const bool started = DesktopWindow::startVideo(&opened_.error);
  videoStartedPromise_.set_value();
  return started;
}

void WindowOpening::openWindow() {
  static constexpr const char* CalledOff = "window: the opening was called off";
  // A run that cannot go on (its font is missing) shows no window that closes at once.
  const bool calledOff = atlas_.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !atlas_.get();
  if (calledOff) {
    opened_.error = CalledOff;
    DesktopWindow::stopVideo();
    return;
  }
  // The window takes over this opening's video start: stopping it here would wait for the
  // audio device's start, which holds SDL's set-up turn by now.
  opened_.window = DesktopWindow::openOnStartedVideo(settings_, &opened_.error);
  if (!opened_.window) return;
  if (const GlyphAtlas* atlas = atlas_.get()) opened_.renderer = GlRenderer::create(*atlas, &opened_.error);
  else opened_.error = CalledOff;
  opened_.window->letGoOfContext();  // also on failure: the taker closes the window
}

void WindowOpening::provideAtlas(const GlyphAtlas* atlas) {
  if (atlasProvided_) return;
  atlasProvided_ = true;
  atlasPromise_.set_value(atlas);
}

WindowOpening::~WindowOpening() {
  // The renderer goes before the window (the members' reverse order), while its context
  // is current.
  Opened left = take();
}

WindowOpening::Opened WindowOpening::take() {
  provideAtlas(nullptr);  // an opening still waiting for its atlas would wait for ever
  if (thread_) {
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  } else if (openedHere_) {
    openedHere_ = false;
    if (videoRunning_) openWindow();
  } else {
    return {};
  }
  if (opened_.window) opened_.window->makeCurrent();
  return std::move(opened_);
}

}  // namespace sr
