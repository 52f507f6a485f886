// The choice of a build without a window: every play runs headless.
#include "app/backends/backend_choice.h"

namespace sr::app {
namespace {

class HeadlessChoice final : public BackendChoice {
 public:
  explicit HeadlessChoice(const PlayOptions& options) : options_(options) {}

  // The error parameter is unnamed because this override never writes it.
  std::unique_ptr<Runner> open(Engine& engine, std::string*) override {
    std::string note;
    // With --headless given the note stays empty, so openHeadless logs nothing.
    if (!options_.headless)
      note = hasDisplay() ? "this build has no window (built without SDL2)"
                          : "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return openHeadless(engine, options_, note);
  }

 private:
  // A copy, so open can still read the options after chooseBackend has returned.
  PlayOptions options_;
};

}  // namespace

std::unique_ptr<BackendChoice> chooseBackend(const PlayOptions& options, std::string* error) {
  // Refused even with --headless, as no run of this build can honour either option; when both are
  // given the message names --size.
  if (options.windowSize || !options.screenshots.empty()) {
    *error = std::string(options.windowSize ? "--size" : "--screenshot") +
             ": this build has no window (it was built without SDL2; run tools/install_deps.sh desktop and build "
             "again)";
    return nullptr;
  }
  return std::make_unique<HeadlessChoice>(options);
}

}  // namespace sr::app
