/*
 * Picks the path of the progress store from two environment values in falling order of preference;
 * it only builds strings and neither creates nor checks a folder.
 */
#include "engine/store/store_location.h"

#include <cstdlib>
#include <filesystem>

namespace sr {
namespace {

constexpr const char* appFolderName = "signrunner";
constexpr const char* storeFileName = "progress.db";

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string storePathFor(const char* dataHome, const char* home) {
  namespace fs = std::filesystem;
  // A relative value such as `data` falls through to the home folder instead of ending the choice.
  if (isSet(dataHome) && fs::path(dataHome).is_absolute())
    return (fs::path(dataHome) / appFolderName / storeFileName).string();
  if (isSet(home))
    return (fs::path(home) / ".local" / "share" / appFolderName / storeFileName).string();
  return storeFileName;
}

std::string defaultStorePath() {
  return storePathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace sr
