#pragma once
// Internal to the SQLite store: moving a damaged store file, with the files SQLite keeps
// beside it, out of the way so a fresh store can take its path. Nothing is deleted, so the
// player's progress can still be dug out by hand.

#include <string>
#include <vector>

namespace sr {

// The suffixes of the files SQLite keeps beside a database: write-ahead log, its shared-memory
// index, and the rollback journal of a database that was never switched to the log.
const std::vector<std::string>& storeCompanionSuffixes();

// "<path>.damaged-<n>" with the smallest n >= 1 for which neither that name nor any of its
// companion names exists.
std::string freeDamagedName(const std::string& path);

// Renames `path` and those of its companions that exist to freeDamagedName(path) (plus the
// same suffixes). Returns the new name of the main file, or "" with `error` set to what failed.
std::string setDamagedStoreAside(const std::string& path, std::string* error);

}  // namespace sr
