#pragma once
// A preference store that lives only in memory: nothing survives the process. Tests of game
// code use it in place of the file-backed store, and the file-backed store keeps one as its
// read cache. Every write succeeds.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/preference_store.h"

namespace sr {

class MemoryStore final : public PreferenceStore {
 public:
  std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  bool hasKey(const std::string& key) const override;
  // Always returns true.
  bool setInt(const std::string& key, std::int32_t value) override;
  // Always returns true.
  bool setInts(const Entries& values) override;
  // Always returns true, also when `key` was absent.
  bool deleteKey(const std::string& key) override;
  bool deleteAll() override;
  Entries entries() const override;

  std::size_t keyCount() const { return values_.size(); }

 private:
  std::map<std::string, std::int32_t> values_;
};

}  // namespace sr
