// The window module's one exported function (see window_module.h).
#include "platform/desktop/module/window_module.h"

#include "platform/desktop/desktop_runner.h"

extern "C" __attribute__((visibility("default"))) sr::Runner* signrunner_open_window(
    int version, sr::Engine& engine, const sr::DesktopOptions& options, std::string* error) {
  if (version != sr::WindowModuleVersion) {
    *error = "the window module is version " + std::to_string(sr::WindowModuleVersion) + ", the executable wants " +
             std::to_string(version) + " (it is left from another build: build signrunner again)";
    return nullptr;
  }
  return sr::DesktopRunner::open(engine, options, error).release();
}

// The entry point's type is the one the executable looks up.
static_assert(std::is_same_v<decltype(&signrunner_open_window), sr::WindowModuleEntry>);
