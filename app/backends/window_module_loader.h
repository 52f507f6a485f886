#pragma once
// Opens the window backend's module (platform/desktop/module/window_module.h) when a play
// first asks for a window, from beside the executable, and keeps it open to the end of the
// process: the runner it makes, and whatever SDL leaves behind at exit, run its code.

#include "platform/desktop/desktop_options.h"
#include "platform/runner/runner.h"

#include <memory>
#include <string>

namespace sr {
class Engine;
}

namespace sr::app {

// The module's path: the executable's folder and the module's file name.
std::string windowModulePath();

// The window runner, or nullptr with `error` naming the module's file and what is wrong
// with it (missing, unreadable, not ours) or why the window could not open.
std::unique_ptr<Runner> openWindowRunner(Engine& engine, const DesktopOptions& options, std::string* error);

}  // namespace sr::app
