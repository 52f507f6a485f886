/*
 * Reads the environment for a display and builds the headless runner, logging the reason first
 * when one is given.
 */
#include "app/backends/backend_choice.h"

#include "platform/headless/headless_runner.h"

#include <cstdlib>

namespace sr::app {

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (value && *value) return true;
  }
  return false;
}

std::unique_ptr<Runner> openHeadless(Engine& engine, const PlayOptions& options, std::string_view note) {
  if (!note.empty()) engine.log().info(std::string("headless: ") + std::string(note) + "; running headless");
  return std::make_unique<HeadlessRunner>(engine, options.frameSeconds);
}

}  // namespace sr::app
