/*
 * Finds the window module beside the executable, loads it on a background thread or the caller's,
 * and calls its entry function to make the runner. The thread writes module_ and loadError_
 * without a lock, so openRunner joins it before reading them and the destructor before they go
 * away.
 */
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

WindowModuleLoader::~WindowModuleLoader() {
  if (loading_.joinable()) loading_.join();
}

void WindowModuleLoader::startLoading() {
  // Testing joinable first matters: while a thread is pending, the short circuit keeps this from
  // reading fields it may be writing.
  if (!loading_.joinable() && !module_ && loadError_.empty()) loading_ = std::thread([this] { load(); });
}

void WindowModuleLoader::load() {
  const std::string path = windowModulePath();
  // Every symbol bound now, so a module that does not fit fails here, not in the middle of a run.
  module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) {
    // Read once and kept, because dlerror clears its message when called.
    const char* loaderSays = ::dlerror();
    std::string why = loaderSays ? loaderSays : "unknown error";
    // The loader's message begins with the path, which this one already names.
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    loadError_ = "window: cannot load the window module " + path + ": " + why +
                 " (build the signrunner target again, or play with --headless)";
    return;
  }
  if (!::dlsym(module_, WindowModuleEntryName))
    loadError_ = "window: " + path + " is not a signrunner window module (it has no " + WindowModuleEntryName + ")";
}

std::unique_ptr<Runner> WindowModuleLoader::openRunner(Engine& engine, const DesktopOptions& options,
                                                       std::string* error) {
  // Without a started thread the module loads here; a later call finds module_ or loadError_ set
  // and does not load again.
  if (loading_.joinable()) loading_.join();
  else if (!module_ && loadError_.empty()) load();
  if (!loadError_.empty()) {
    *error = loadError_;
    return nullptr;
  }
  auto open = reinterpret_cast<WindowModuleEntry>(::dlsym(module_, WindowModuleEntryName));
  return std::unique_ptr<Runner>(open(WindowModuleVersion, engine, options, error));
}

}  // namespace sr::app
