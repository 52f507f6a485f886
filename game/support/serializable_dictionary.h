#pragma once
// SerializableDictionary<TKey, TValue>: a map with unique keys that the engine's field
// serializer can store. The serializer has no form for a map, so the dictionary mirrors its
// pairs into two parallel lists, `keys` and `values`, just before its fields are written (or
// copied into a template copy), and rebuilds itself from them just after they are read (from
// a scene or template file, or a copy). As a field of a component or struct:
//
//   SerializableDictionary<std::string, int> prices;     t.field("prices", &Shop::prices);
//   "prices": {"keys": ["fire", "sword"], "values": [10, 20]}
//
// A file whose lists differ in length, or that names a key twice, is refused with the file,
// the object and the field. Everything else is the map's own interface (std::map: the pairs
// are enumerated, and so stored, in key order).
//
// The lists are the stored form only: between a restore and the next write they still hold
// what was read, whatever the map became since.

#include "engine/core/struct_codec.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sr::game {

template <class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
 public:
  using Map = std::map<TKey, TValue>;
  using Map::Map;

  std::vector<TKey> keys;      // stored: the keys, in the map's order at the last write
  std::vector<TValue> values;  // stored: values[i] belongs to keys[i]

  static void reflect(StructBuilder<SerializableDictionary>& s) {
    s.field("keys", &SerializableDictionary::keys).field("values", &SerializableDictionary::values);
  }

  // Fills the two lists from the map, in its order.
  void onBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : static_cast<const Map&>(*this)) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Rebuilds the map from the two lists. Lists of different lengths leave the map empty; a
  // key named twice keeps the pairs before it and adds none from it on. Either way returns
  // why (an empty result: restored).
  std::optional<std::string> onAfterDeserialize() {
    Map::clear();
    if (keys.size() != values.size())
      return "there are " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
             " values after deserialization. Make sure that both key and value types are serializable.";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (Map::emplace(keys[i], values[i]).second) continue;
      std::size_t first = 0;
      while (!(keys[first] == keys[i])) ++first;
      return "key " + FieldCodec<TKey>::write(keys[i]).dump() + " appears twice, at " + std::to_string(first) +
             " and at " + std::to_string(i) + "; the pairs from " + std::to_string(i) + " on were not added";
    }
    return std::nullopt;
  }

  // ---- the engine's serializer hooks (struct_codec.h)
  void onBeforeFieldsWritten() { onBeforeSerialize(); }
  void onAfterFieldsRead(FieldCheck& check) {
    std::optional<std::string> fault = onAfterDeserialize();
    if (!fault) return;
    if (keys.size() != values.size()) check.refuse(*fault);
    else check.refuseField("keys", *fault);
  }
};

}  // namespace sr::game
