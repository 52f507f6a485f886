#pragma once
// The backend a play runs on, picked from those this build has. Each build compiles exactly
// one definition of chooseBackend (CMakeLists.txt picks the file): desktop_choice.cpp, the
// window where there is a display and headless otherwise; headless_choice.cpp, headless
// only. The play session names no backend, so a new one is one more Runner and one more
// choice file, not a branch in the session.

#include "app/command_line.h"
#include "platform/runner/runner.h"

#include <memory>
#include <string>
#include <string_view>

namespace sr {
class Engine;
}

namespace sr::app {

class BackendChoice {
 public:
  virtual ~BackendChoice() = default;
  // Opens the runner on `engine`, before the boot scene loads (so the first layout is for
  // its screen). A note on the choice ("no display; running headless") goes to the
  // engine's log. nullptr with `error` (one line) when the backend cannot start.
  virtual std::unique_ptr<Runner> open(Engine& engine, std::string* error) = 0;
};

// The backend for `options`, its own options (--size, --screenshot) checked before
// anything starts: nullptr with `error` for a bad one or one this build cannot honour.
std::unique_ptr<BackendChoice> chooseBackend(const PlayOptions& options, std::string* error);

// ---- shared by the choices (headless_backend.cpp)
// DISPLAY or WAYLAND_DISPLAY names a display.
bool hasDisplay();
// The headless runner at the play's frame time; `note`, when not empty, is logged first to
// say why a play that did not ask for --headless runs headless.
std::unique_ptr<Runner> openHeadless(Engine& engine, const PlayOptions& options, std::string_view note);

}  // namespace sr::app
