#pragma once
// UnkeptStore: the store a play falls back to when its file cannot be opened (a folder that
// cannot be written, say): values live in memory for the run only. Its writes are traced
// the way the file store traces them, so a --trace log reads the same either way.

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/store_writes.h"

#include <string>

namespace sr::app {

class UnkeptStore final : public PreferenceStore {
 public:
  explicit UnkeptStore(Log& log) : log_(log) {}

  std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const override {
    return values_.getInt(key, defaultValue);
  }
  bool hasKey(const std::string& key) const override { return values_.hasKey(key); }
  bool setInt(const std::string& key, std::int32_t value) override {
    log_.trace("store: set " + key + " = " + std::to_string(value));
    return values_.setInt(key, value);
  }
  bool setInts(const Entries& values) override {
    log_.trace("store: set " + describeWrites(values));
    return values_.setInts(values);
  }
  bool deleteKey(const std::string& key) override {
    log_.trace("store: delete " + key);
    return values_.deleteKey(key);
  }
  bool deleteAll() override {
    log_.trace("store: delete all");
    return values_.deleteAll();
  }
  Entries entries() const override { return values_.entries(); }

 private:
  Log& log_;
  MemoryStore values_;
};

}  // namespace sr::app
