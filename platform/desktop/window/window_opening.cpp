#include "platform/desktop/window/window_opening.h"

#include <utility>

namespace sr {

WindowOpening::WindowOpening(const WindowSettings& settings, const GlyphAtlas& atlas)
    : thread_([this, settings, &atlas] {
        const bool started = DesktopWindow::startVideo(&opened_.error);
        videoStartedPromise_.set_value();
        if (!started) return;
        opened_.window = DesktopWindow::open(settings, &opened_.error);
        DesktopWindow::stopVideo();  // the window holds a start of its own
        if (!opened_.window) return;
        opened_.renderer = GlRenderer::create(atlas, &opened_.error);
        opened_.window->letGoOfContext();  // also on failure: the taker closes the window
      }) {}

WindowOpening::~WindowOpening() {
  // The renderer goes before the window (the members' reverse order), while its context
  // is current.
  Opened left = take();
}

WindowOpening::Opened WindowOpening::take() {
  if (!thread_.joinable()) return {};
  thread_.join();
  if (opened_.window) opened_.window->makeCurrent();
  return std::move(opened_);
}

}  // namespace sr
