/*
 * Moves a damaged store and its companion files to a free numbered name by renaming them.
 * setDamagedStoreAside picks the name once, then moves the main file and after it the companions
 * under the same base name, so SQLite can still match them to each other.
 */
#include "engine/store/store_set_aside.h"

#include <filesystem>
#include <system_error>

namespace sr {
namespace {

bool anyFileExists(const std::string& mainPath) {
  std::error_code ignored;
  if (std::filesystem::exists(mainPath, ignored)) return true;
  for (const std::string& suffix : storeCompanionSuffixes())
    if (std::filesystem::exists(mainPath + suffix, ignored)) return true;
  return false;
}

}  // namespace

const std::vector<std::string>& storeCompanionSuffixes() {
  static const std::vector<std::string> suffixes = {"-wal", "-shm", "-journal"};
  return suffixes;
}

std::string freeDamagedName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    // Companions count too: a leftover `progress.db.damaged-1-wal` alone makes the answer
    // `progress.db.damaged-2`, which keeps the later renames off files set aside before.
    if (!anyFileExists(candidate)) return candidate;
  }
}

std::string setDamagedStoreAside(const std::string& path, std::string* error) {
  const std::string target = freeDamagedName(path);
  std::error_code failure;
  std::filesystem::rename(path, target, failure);
  if (failure) {
    if (error) *error = "could not rename \"" + path + "\": " + failure.message();
    return "";
  }
  // The log and journal belong to the damaged file; left behind, SQLite would try to apply
  // them to the fresh store.
  for (const std::string& suffix : storeCompanionSuffixes()) {
    std::error_code ignored;
    if (!std::filesystem::exists(path + suffix, ignored)) continue;
    std::filesystem::rename(path + suffix, target + suffix, failure);
    // The main file already has its new name at this point, so an empty result does not mean that
    // nothing was moved.
    if (failure) {
      if (error) *error = "could not rename \"" + path + suffix + "\": " + failure.message();
      return "";
    }
  }
  return target;
}

}  // namespace sr
