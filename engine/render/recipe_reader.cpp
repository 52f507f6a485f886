/*
 * Checks a recipe document's fields and words the first fault found. expectObject() rejects a
 * wrong root or unknown keys; the read methods then take one field each. start() looks the field
 * up and sets label_, which refuse() puts in front of its message. error_ is shared by all of them
 * and, once filled, is not replaced here. An output is written only after its value has passed the
 * checks.
 */
#include "engine/render/recipe_reader.h"

#include <cmath>
#include <cstdio>

namespace sr {

using nlohmann::json;

bool isRecipePath(std::string_view key) { return key.size() > 5 && key.substr(key.size() - 5) == ".json"; }

bool RecipeReader::expectObject(std::initializer_list<const char*> allowed) {
  const json& root = document_.root();
  label_.clear();
  if (!root.is_object()) return refuse(root, "expected an object of fields, got " + describeJson(root));
  return onlyKeys(allowed);
}

// The root must already be an object, since it.key() throws on an array's iterator; expectObject()
// tests that first.
bool RecipeReader::onlyKeys(std::initializer_list<const char*> allowed) {
  const json& root = document_.root();
  for (auto it = root.begin(); it != root.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
    label_.clear();
    return refuse(it.value(), "unknown field \"" + it.key() + "\" (expected one of " + list + ")");
  }
  return true;
}

const json* RecipeReader::member(const char* key) const {
  const json& root = document_.root();
  if (!root.is_object()) return nullptr;
  auto it = root.find(key);
  return it == root.end() ? nullptr : &*it;
}

const json* RecipeReader::start(const char* key, bool required, const std::string& expected) {
  label_ = key;
  const json* value = member(key);
  if (!value && required)
    refuse(document_.root(), "missing" + (expected.empty() ? std::string() : " (expected " + expected + ")"));
  return value;
}

bool RecipeReader::readInt(const char* key, int& out, int min, int max, bool required) {
  std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const json* value = start(key, required, expected);
  // An absent optional field leaves out as it was and gives true, unless an earlier fault is still
  // in error_; a missing required one has just filled error_, so it gives false.
  if (!value) return error_.empty();
  if (!value->is_number_integer()) return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  auto v = value->get<std::int64_t>();
  // A value above int64's range, such as 2^64 - 1, wraps to -1 in v, so the unsigned form is
  // tested too.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  if (v < min || v > max) return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  out = static_cast<int>(v);
  return true;
}

bool RecipeReader::readNumber(const char* key, float& out, float min, float max, bool required) {
  // "0.001", "180": the limits as a person writes them, not every digit of the float.
  auto text = [](float f) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(f));
    return std::string(s);
  };
  std::string expected = "a number from " + text(min) + " to " + text(max);
  const json* value = start(key, required, expected);
  if (!value) return error_.empty();
  if (!value->is_number()) return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  // Compared as a double: narrowing a value beyond float's range (1e300) is undefined.
  double v = value->get<double>();
  // NaN compares false with both limits, so it needs its own test.
  if (!std::isfinite(v) || v < static_cast<double>(min) || v > static_cast<double>(max))
    return refuse(*value, "expected " + expected + ", got " + describeJson(*value));
  out = static_cast<float>(v);
  return true;
}

// For faults found outside the read methods: label_ may still name the field last looked up, so it
// is set to key first.
bool RecipeReader::refuseField(const json& at, const char* key, std::string message) {
  label_ = key;
  return refuse(at, std::move(message));
}

bool RecipeReader::refuse(const json& at, std::string message) {
  if (!error_.empty()) return false;  // the first fault is the one to fix
  error_ = document_.where(at) + ": ";
  if (!label_.empty()) error_ += label_ + ": ";
  error_ += message;
  return false;
}

// The callback is dropped without being run and refuse()'s result is ignored; the failure shows
// only in error_.
void RecipeReader::resolveLater(const json& at, std::string, std::function<std::string(Object&)>) {
  refuse(at, "object references are not allowed in this file");
}

ObjectHandle RecipeReader::templateAsset(const json& at, const std::string&) {
  refuse(at, "templates are not allowed in this file");
  return {};
}

}  // namespace sr
