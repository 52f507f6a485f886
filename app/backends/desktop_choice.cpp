// The choice of a build with the desktop backend: the window, unless --headless is asked
// for or there is no display to open it on.
#include "app/backends/backend_choice.h"

#include "app/backends/window_module_loader.h"
#include "engine/store/store_location.h"

namespace sr::app {
namespace {

class DesktopChoice final : public BackendChoice {
 public:
  DesktopChoice(const PlayOptions& options, DesktopOptions window) : options_(options), window_(std::move(window)) {
    // The window's libraries load while the play sets up its store and its engine.
    if (!options_.headless && hasDisplay()) module_.startLoading();
  }

  std::unique_ptr<Runner> open(Engine& engine, std::string* error) override {
    if (options_.headless) return openHeadless(engine, options_, "");
    if (!hasDisplay()) return openHeadless(engine, options_, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    return module_.openRunner(engine, window_, error);
  }

 private:
  PlayOptions options_;
  DesktopOptions window_;
  WindowModuleLoader module_;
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
  // The font atlas is kept beside the store, so only a first start (or a new font) builds it.
  window.atlasCachePath = (options.storePath ? *options.storePath : defaultStorePath()) + ".atlas";
  // A scripted or photographed run keeps the fixed frame time, so it plays as it would
  // headless; a person's play runs at the real frame time.
  if (options.frameSecondsGiven || options.inputPath || !options.screenshots.empty())
    window.fixedFrameSeconds = options.frameSeconds;
  window.playsInBackground = options.seconds || options.inputPath || !options.screenshots.empty();
  return std::make_unique<DesktopChoice>(options, std::move(window));
}

}  // namespace sr::app
