/*
 * Turns the values of a parsed JSON document into C++ values and builds the one located message
 * that says why a read was refused. A lookup by key goes through start(), which stores the key in
 * field_ before anything can be refused, and refuse() later puts the message together from
 * position, object and field. A non-empty error_ is the failure state: it sticks, so a read that
 * finds nothing to complain about itself can still return false after an earlier refusal.
 */
#include "engine/assets/asset_reader.h"

#include "engine/assets/nearest_name.h"
#include "engine/core/type_registry.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace sr {

using nlohmann::json;

namespace {

// Files that name no types still hand codecs a registry; this one is empty and never changes.
const TypeRegistry& noTypes() {
  static const TypeRegistry empty;
  return empty;
}

// "0.001", "180": the limits as a person writes them, not every digit of the float.
std::string limitText(float f) {
  char s[32];
  // Six significant digits hide the float's rounding: 0.001f widened to double is about
  // 0.00100000005, yet prints as "0.001".
  std::snprintf(s, sizeof s, "%g", static_cast<double>(f));
  return s;
}

}  // namespace

// The document is held by reference and must outlive the reader. registry_ is never null, so
// registry() can dereference it unchecked.
AssetReader::AssetReader(const JsonDocument& document, const TypeRegistry* registry)
    : document_(document), registry_(registry ? registry : &noTypes()) {}

bool AssetReader::refuse(const json& at, std::string message) {
  // Checked before objectPath() and field() run, so their borrowed pointers are followed for the
  // first refusal alone.
  if (failed()) return false;
  error_ = document_.where(at) + ": ";
  if (const std::string object = objectPath(); !object.empty()) error_ += "object \"" + object + "\": ";
  if (const std::string name = field(); !name.empty()) error_ += name + ": ";
  error_ += message;
  return false;
}

bool AssetReader::refuseField(const json& at, std::string field, std::string message) {
  setField(std::move(field));
  return refuse(at, std::move(message));
}

bool AssetReader::refuseLocated(const json& at, const std::string& message) {
  if (!failed()) error_ = document_.where(at) + ": " + message;
  return false;
}

bool AssetReader::checkKeys(const json& object, std::initializer_list<const char*> allowed, const char* kind) {
  // nlohmann::json iterates an object in key order, so with unknown keys "zeta" and "alpha" the
  // one refused is "alpha", wherever they stand in the file.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (known) continue;
    const std::vector<std::string_view> names(allowed.begin(), allowed.end());
    return refuse(it.value(), unknownNameMessage(kind, it.key(), names, true));
  }
  return true;
}

bool AssetReader::expectObject(std::initializer_list<const char*> allowed) {
  const json& root = document_.root();
  field_.clear();
  if (!root.is_object()) return refuse(root, "expected an object of fields, got " + describeJson(root));
  return onlyKeys(allowed);
}

bool AssetReader::onlyKeys(std::initializer_list<const char*> allowed) {
  field_.clear();
  return checkKeys(document_.root(), allowed, "field");
}

const json* AssetReader::member(const char* key) const {
  const json& root = document_.root();
  if (!root.is_object()) return nullptr;
  auto it = root.find(key);
  return it == root.end() ? nullptr : &*it;
}

const json* AssetReader::start(const char* key, bool required, const std::string& expected) {
  field_ = key;
  const json* value = member(key);
  // An absent member has no position of its own, so the refusal points at the root.
  if (!value && required)
    refuse(document_.root(), "missing" + (expected.empty() ? std::string() : " (expected " + expected + ")"));
  return value;
}

bool AssetReader::readInt(const char* key, int& out, int min, int max, bool required) {
  const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const json* value = start(key, required, expected);
  if (!value) return !failed();
  auto wrong = [&] { return refuse(*value, "expected " + expected + ", got " + describeJson(*value)); };
  if (!value->is_number_integer()) return wrong();
  // Must come before the signed conversion: 18446744073709551615 would turn into -1 there and pass
  // a range of -1 to 10.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) return wrong();
  const auto v = value->get<std::int64_t>();
  if (v < min || v > max) return wrong();
  out = static_cast<int>(v);
  return true;
}

bool AssetReader::readNumber(const char* key, float& out, float min, float max, bool required) {
  const std::string expected = "a number from " + limitText(min) + " to " + limitText(max);
  const json* value = start(key, required, expected);
  if (!value) return !failed();
  if (!value->is_number()) return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  // Compared as a double: narrowing a value beyond float's range (1e300) is undefined.
  const double v = value->get<double>();
  // NaN compares false with both limits, so the range tests alone would let it through.
  if (!std::isfinite(v) || v < static_cast<double>(min) || v > static_cast<double>(max))
    return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  out = static_cast<float>(v);
  return true;
}

// Nothing is returned to the codec, so the refusal shows only through failed().
void AssetReader::resolveLater(const json& at, std::string, std::function<std::string(Object&)>) {
  refuse(at, "object references are not allowed in this file");
}

ObjectHandle AssetReader::templateAsset(const json& at, const std::string&) {
  refuse(at, "templates are not allowed in this file");
  return {};
}

}  // namespace sr
