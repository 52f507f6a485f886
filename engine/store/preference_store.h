#pragma once
// The key-value preference store of integers: the game's progress (level, gem bank, scene,
// kick level) and the player's switches. Reads are served from memory; every write is
// durable when the call returns. Called from any stage; writes cost a disk sync, and the
// game writes only on its few progress events.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sr {

class PreferenceStore {
 public:
  // Keys with their values, as written together or listed.
  using Entries = std::vector<std::pair<std::string, std::int32_t>>;

  virtual ~PreferenceStore() = default;

  // The stored integer, or `defaultValue` when `key` is absent.
  virtual std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  // Stores `value` under `key`. Durable on return; returns false only if the write failed
  // (the failure is logged and the value is still served from memory for this run).
  virtual bool setInt(const std::string& key, std::int32_t value) = 0;
  // Stores every value of `values` in one write: after a crash or a power cut either all of
  // them are stored or none is. For progress that must change together (a purchase pays and
  // raises a level). Durable on return; on failure as setInt, for every key. A key given
  // twice keeps its last value.
  virtual bool setInts(const Entries& values) = 0;
  virtual bool deleteKey(const std::string& key) = 0;
  virtual bool deleteAll() = 0;
  // Every key and value, ordered by key.
  virtual Entries entries() const = 0;
};

}  // namespace sr
