#pragma once
// Opens the window backend's module (platform/desktop/module/window_module.h), from beside the
// executable, when a play asks for a window. Loading it (SDL2 and its fifty-odd libraries) can
// start on a thread of its own as soon as the play knows it wants a window, so it overlaps
// the store, the game's types and the build list being set up. The module stays open to the
// end of the process: the runner it makes, and whatever SDL leaves behind at exit, run its code.

#include "platform/desktop/desktop_options.h"
#include "platform/runner/runner.h"

#include <memory>
#include <string>
#include <thread>

namespace sr {
class Engine;
}

namespace sr::app {

// The module's path: the executable's folder and the module's file name.
std::string windowModulePath();

class WindowModuleLoader {
 public:
  WindowModuleLoader() = default;
  WindowModuleLoader(const WindowModuleLoader&) = delete;
  WindowModuleLoader& operator=(const WindowModuleLoader&) = delete;
  ~WindowModuleLoader();  // waits for a loading still under way

  // Starts loading the module in the background; openRunner waits for it.
  void startLoading();
  // The window runner, or nullptr with `error` naming the module's file and what is wrong
  // with it (missing, unreadable, not ours) or why the window could not open.
  std::unique_ptr<Runner> openRunner(Engine& engine, const DesktopOptions& options, std::string* error);

 private:
  void load();  // sets module_ or loadError_

  std::thread loading_;
  void* module_ = nullptr;
  std::string loadError_;
};

}  // namespace sr::app
