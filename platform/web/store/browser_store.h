#pragma once
// BrowserStore: the preference store of the browser build. All progress is one entry of the
// page's storage (StorageArea; localStorage in the page), a JSON object of integers:
//
//   signrunner/progress = {"CurrentLevelNumber": 2, "GAmount": 120, "KickLevel": 2}
//
// Reads come from a cache made at open. Each write stores the whole object again in one call,
// which the browser applies whole or not at all, and which is in its storage when the call
// returns (as durable as the browser makes its storage: the page's origin keeps it until the
// person clears it).
//
// Bad data never stops play. An entry that is not a JSON object is copied aside to
// "<entry>.damaged-<n>" and removed, one log line says where, and play starts from defaults.
// A key whose value is not a 32-bit integer is skipped with a log line and kept as it is
// until the game writes that key.

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/preference_store.h"
#include "platform/web/store/storage_area.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace sr {

class BrowserStore final : public PreferenceStore {
 public:
  static constexpr const char* DefaultEntryName = "signrunner/progress";

  // Opens the store kept in `area` under `entryName`. Both borrowed: they outlive the store.
  // Returns null only when no store can be had (the storage cannot be read, or a damaged
  // entry cannot be copied aside); then `error` says why, nothing is logged, and the caller
  // logs it and goes on with a store in memory.
  static std::unique_ptr<BrowserStore> open(StorageArea& area, const std::string& entryName, Log& log,
                                            std::string* error);

  std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  bool hasKey(const std::string& key) const override;
  // Logs a trace line ("store: set KickLevel = 2"). On failure (quota full) logs one line
  // naming the entry and the browser's reason, returns false, and the cache keeps the value
  // for the rest of the run.
  bool setInt(const std::string& key, std::int32_t value) override;
  // The whole store is one entry, so writing every value and then the entry once is all or
  // nothing.
  bool setInts(const Entries& values) override;
  bool deleteKey(const std::string& key) override;
  bool deleteAll() override;
  std::vector<std::pair<std::string, std::int32_t>> entries() const override;

  const std::string& entryName() const { return entryName_; }

 private:
  BrowserStore(StorageArea& area, std::string entryName, Log& log, MemoryStore values, nlohmann::json skipped);
  // Writes the cache and the skipped keys as the entry; logs and returns false on failure.
  bool save(const std::string& what);

  StorageArea& area_;
  std::string entryName_;
  Log& log_;
  MemoryStore values_;
  nlohmann::json skipped_;  // keys whose stored values are not 32-bit integers, as stored
};

// "<entryName>.damaged-<n>" with the smallest n >= 1 that `area` does not hold.
std::string freeDamagedEntryName(const StorageArea& area, const std::string& entryName);

}  // namespace sr
