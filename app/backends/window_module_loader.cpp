#include "app/backends/window_module_loader.h"

#include "platform/desktop/module/window_module.h"

#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace sr::app {

std::string windowModulePath() {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
  const std::filesystem::path folder = failed ? std::filesystem::path(".") : executable.parent_path();
  return (folder / SIGNRUNNER_WINDOW_MODULE).string();
}

std::unique_ptr<Runner> openWindowRunner(Engine& engine, const DesktopOptions& options, std::string* error) {
  const std::string path = windowModulePath();
  // Opened once and never closed: see the header.
  static void* module = nullptr;
  if (!module) {
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* loaderSays = ::dlerror();
      std::string why = loaderSays ? loaderSays : "unknown error";
      // The loader's message begins with the path, which this one already names.
      if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
      *error = "window: cannot load the window module " + path + ": " + why +
               " (build the signrunner target again, or play with --headless)";
      return nullptr;
    }
  }
  void* entry = ::dlsym(module, WindowModuleEntryName);
  if (!entry) {
    *error = "window: " + path + " is not a signrunner window module (it has no " + WindowModuleEntryName + ")";
    return nullptr;
  }
  auto open = reinterpret_cast<WindowModuleEntry>(entry);
  return std::unique_ptr<Runner>(open(WindowModuleVersion, engine, options, error));
}

}  // namespace sr::app
