// The choice of a build with the desktop backend: the window, unless --headless is asked
// for or there is no display to open it on.
#include "app/backends/backend_choice.h"

#include "platform/desktop/desktop_runner.h"

namespace sr::app {
namespace {

class DesktopChoice final : public BackendChoice {
 public:
  DesktopChoice(const PlayOptions& options, DesktopOptions window) : options_(options), window_(std::move(window)) {}

  std::unique_ptr<Runner> open(Engine& engine, std::string* error) override {
    if (options_.headless) return openHeadless(engine, options_, "");
    if (!hasDisplay()) return openHeadless(engine, options_, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    return DesktopRunner::open(engine, window_, error);
  }

 private:
  PlayOptions options_;
  DesktopOptions window_;
};

}  // namespace

std::unique_ptr<BackendChoice> chooseBackend(const PlayOptions& options, std::string* error) {
  // A run without a window cannot take a window's options: refused, rather than ending with
  // status 0 and no picture.
  if ((options.headless || !hasDisplay()) && (options.windowSize || !options.screenshots.empty())) {
    *error = std::string(options.windowSize ? "--size" : "--screenshot") + ": a headless run has no window (" +
             (options.headless ? "--headless is given" : "no display: DISPLAY and WAYLAND_DISPLAY are unset") + ")";
    return nullptr;
  }
  DesktopOptions window;
  if (options.windowSize) {
    auto size = parseWindowSize(*options.windowSize, error);
    if (!size) return nullptr;
    window.windowSize = *size;
  }
  for (const std::string& text : options.screenshots) {
    auto request = parseScreenshotRequest(text, error);
    if (!request) return nullptr;
    window.screenshots.push_back(*request);
  }
  // A scripted or photographed run keeps the fixed frame time, so it plays as it would
  // headless; a person's play runs at the real frame time.
  if (options.frameSecondsGiven || options.inputPath || !options.screenshots.empty())
    window.fixedFrameSeconds = options.frameSeconds;
  window.playsInBackground = options.seconds || options.inputPath || !options.screenshots.empty();
  return std::make_unique<DesktopChoice>(options, std::move(window));
}

}  // namespace sr::app
