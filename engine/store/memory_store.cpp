/*
 * All operations act directly on one ordered map, which is why entries() comes out sorted by key.
 */
#include "engine/store/memory_store.h"

namespace sr {

std::int32_t MemoryStore::getInt(const std::string& key, std::int32_t defaultValue) const {
  auto found = values_.find(key);
  // Looks up without inserting, so reading an absent key does not change hasKey or keyCount.
  return found == values_.end() ? defaultValue : found->second;
}

bool MemoryStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool MemoryStore::setInt(const std::string& key, std::int32_t value) {
  values_[key] = value;
  return true;
}

bool MemoryStore::setInts(const Entries& values) {
  // Applied in order, so the pairs (k, 1), (k, 2) leave 2.
  for (const auto& [key, value] : values) values_[key] = value;
  return true;
}

bool MemoryStore::deleteKey(const std::string& key) {
  values_.erase(key);
  return true;
}

bool MemoryStore::deleteAll() {
  values_.clear();
  return true;
}

PreferenceStore::Entries MemoryStore::entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace sr
