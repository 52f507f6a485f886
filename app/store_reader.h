#pragma once
// Reads a store file without changing it, for `signrunner store list` and `get`: read-only,
// no lock taken, so it may look at the file of a running game. A missing file is an empty
// store. Unlike the game's own open, it never sets a damaged file aside; it reports it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sr::app {

struct StoreContents {
  std::vector<std::pair<std::string, std::int32_t>> entries;  // by key
  std::vector<std::string> skipped;  // rows whose value is not a 32-bit integer, described
};

// The file's keys and values, or nullopt with `error` naming the path and SQLite's reason.
std::optional<StoreContents> readStoreFile(const std::string& path, std::string* error);

}  // namespace sr::app
