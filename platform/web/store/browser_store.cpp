/*
 * Keeps the preferences as two sets in memory: the integers the game uses, and the stored values
 * it could not take as integers. Opening parses the one storage entry and sorts its keys into
 * these sets, first moving a damaged entry aside. Reads touch only the integers. Each change
 * updates both sets and then saves, which merges them and rewrites the whole entry, so a key
 * should sit in one set at a time.
 */
#include "platform/web/store/browser_store.h"

#include <limits>

namespace sr {
namespace {

// How a stored value that is not a 32-bit integer reads in a log line.
std::string describeValue(const nlohmann::json& value) {
  // An integer gets here only after failing the range check in open(): 2147483648 reads as "the
  // integer 2147483648 (out of range)".
  if (value.is_number_integer() || value.is_number_unsigned()) return "the integer " + value.dump() + " (out of range)";
  if (value.is_number_float()) return "the number " + value.dump();
  if (value.is_string()) return "the text " + value.dump();
  if (value.is_boolean()) return std::string("the value ") + (value.get<bool>() ? "true" : "false");
  if (value.is_null()) return "null";
  return value.is_array() ? "a list" : "an object";
}

bool fitsInt32(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
  }
  return value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Tries 1, 2, 3 and so on until a read finds nothing: with ".damaged-1" taken and ".damaged-2"
// free, it gives ".damaged-2", so earlier copies are not overwritten.
std::string freeDamagedEntryName(const StorageArea& area, const std::string& entryName) {
  for (int n = 1;; ++n) {
    std::string name = entryName + ".damaged-" + std::to_string(n);
    if (!area.read(name, nullptr)) return name;
  }
}

std::unique_ptr<BrowserStore> BrowserStore::open(StorageArea& area, const std::string& entryName, Log& log,
                                                 std::string* error) {
  std::string readError;
  std::optional<std::string> text = area.read(entryName, &readError);
  // No text with an empty error means the entry does not exist yet, which is a normal first run
  // and gives an empty store.
  if (!text && !readError.empty()) {
    if (error) *error = readError;
    return nullptr;
  }
  MemoryStore values;
  nlohmann::json skipped = nlohmann::json::object();
  std::vector<std::string> notes;  // logged once the entry is known to be healthy
  if (text) {
    // Without exceptions, bad syntax yields a discarded value, which is not an object either, so
    // both kinds of damage take the branch below.
    nlohmann::json stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) {
      const std::string damage = stored.is_discarded() ? "not JSON" : "JSON but not an object";
      const std::string movedTo = freeDamagedEntryName(area, entryName);
      std::string writeError;
      // The copy must succeed before the original is removed; if it is refused, the entry is left
      // as it was.
      if (!area.write(movedTo, *text, &writeError)) {
        if (error)
          *error = "store: browser entry \"" + entryName + "\" is damaged (" + damage + ") and cannot be copied to \"" +
                   movedTo + "\": " + writeError;
        return nullptr;
      }
      area.remove(entryName);
      log.info("store: browser entry \"" + entryName + "\" is damaged (" + damage + "); moved it to \"" + movedTo +
               "\", starting from defaults");
    } else {
      for (const auto& [key, value] : stored.items()) {
        if (fitsInt32(value)) {
          values.setInt(key, value.get<std::int32_t>());
        } else {
          // Held as parsed, so the next save writes it back. A value of 2.0 lands here too, since
          // it parses as a float.
          skipped[key] = value;
          notes.push_back("store: browser entry \"" + entryName + "\": key \"" + key + "\" holds " +
                          describeValue(value) + ", expected a 32-bit integer; skipped it");
        }
      }
    }
  }
  for (const std::string& note : notes) log.info(note);
  return std::unique_ptr<BrowserStore>(new BrowserStore(area, entryName, log, std::move(values), std::move(skipped)));
}

BrowserStore::BrowserStore(StorageArea& area, std::string entryName, Log& log, MemoryStore values,
                           nlohmann::json skipped)
    : area_(area), entryName_(std::move(entryName)), log_(log), values_(std::move(values)), skipped_(std::move(skipped)) {}

std::int32_t BrowserStore::getInt(const std::string& key, std::int32_t defaultValue) const {
  return values_.getInt(key, defaultValue);
}

// Asks the integers only, so a key whose stored value was skipped counts as absent.
bool BrowserStore::hasKey(const std::string& key) const { return values_.hasKey(key); }

std::vector<std::pair<std::string, std::int32_t>> BrowserStore::entries() const { return values_.entries(); }

bool BrowserStore::setInt(const std::string& key, std::int32_t value) {
  const std::string what = key + " = " + std::to_string(value);
  log_.trace("store: set " + what);
  values_.setInt(key, value);
  // The new integer replaces whatever unusable value was stored under this key.
  skipped_.erase(key);
  return save("set " + what);
}

// All values enter the cache before the single save, so no entry with only some of them is ever
// written.
bool BrowserStore::setInts(const Entries& values) {
  std::string what;
  for (const auto& [key, value] : values) {
    what += (what.empty() ? "" : ", ") + key + " = " + std::to_string(value);
    values_.setInt(key, value);
    skipped_.erase(key);
  }
  log_.trace("store: set " + what);
  return save("set " + what);
}

bool BrowserStore::deleteKey(const std::string& key) {
  log_.trace("store: delete " + key);
  values_.deleteKey(key);
  // Without this, save() would write a skipped value back and the deleted key would survive in
  // storage.
  skipped_.erase(key);
  return save("delete " + key);
}

bool BrowserStore::deleteAll() {
  log_.trace("store: delete all");
  values_.deleteAll();
  // An empty object rather than a default json, which is null: with no values to add, save() would
  // then write the text "null", and the next open() would treat that as damage.
  skipped_ = nlohmann::json::object();
  return save("delete all keys");
}

// Skipped {"Name": "x"} and cached KickLevel = 2 give {"KickLevel": 2, "Name": "x"}. A failed
// write does not roll the cache back, so a later save that succeeds stores that change as well.
bool BrowserStore::save(const std::string& what) {
  nlohmann::json entry = skipped_;
  for (const auto& [key, value] : values_.entries()) entry[key] = value;
  std::string error;
  if (area_.write(entryName_, entry.dump(), &error)) return true;
  log_.info("store: browser entry \"" + entryName_ + "\": cannot " + what + ": " + error +
            "; the value holds for this run only");
  return false;
}

}  // namespace sr
