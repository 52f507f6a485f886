#include "engine/assets/json_document.h"

#include "engine/assets/json_reader.h"

#include <vector>

namespace sr {

using nlohmann::json;

namespace {

// One step from a value to a member (`key`) or an element (`index`) of it.
struct Step {
  const std::string* key;
  std::size_t index;
};

// The steps from `from` down to the value at `target`; false when it is not in that tree.
bool findPath(const json& from, const json* target, std::vector<Step>& path) {
  if (&from == target) return true;
  if (from.is_object()) {
    for (const auto& [key, member] : from.get_ref<const json::object_t&>()) {
      path.push_back({&key, 0});
      if (findPath(member, target, path)) return true;
      path.pop_back();
    }
  } else if (from.is_array()) {
    const auto& elements = from.get_ref<const json::array_t&>();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      path.push_back({nullptr, i});
      if (findPath(elements[i], target, path)) return true;
      path.pop_back();
    }
  }
  return false;
}

}  // namespace

std::string describeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::null: return "null";
    default: {
      std::string text = value.dump();
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return text;
    }
  }
}

std::optional<JsonDocument> JsonDocument::parse(std::string_view text, std::string fileName,
                                                std::string* error) {
  return parseOwned(std::string(text), std::move(fileName), error);
}

std::optional<JsonDocument> JsonDocument::parseOwned(std::string text, std::string fileName,
                                                     std::string* error) {
  JsonDocument document;
  document.fileName_ = std::move(fileName);
  document.text_ = std::move(text);
  document.root_ = std::make_unique<json>();
  if (auto failure = readJsonText(document.text_, *document.root_, nullptr)) {
    if (error) {
      *error = document.fileName_ + ":" + std::to_string(failure->position.line) + ":" +
               std::to_string(failure->position.column) + ": " + failure->message;
    }
    return std::nullopt;
  }
  return document;
}

SourcePosition JsonDocument::positionOf(const json& value) const {
  std::vector<Step> path;
  if (!root_ || !findPath(*root_, &value, path)) return {};
  // The same text gives the same tree, so the path leads to the same value in a second
  // reading, this one keeping where each value starts.
  json again;
  JsonOffsetMap offsets;
  if (readJsonText(text_, again, &offsets)) return {};
  const json* at = &again;
  for (const Step& step : path) {
    if (step.key) {
      auto member = at->find(*step.key);
      if (member == at->end()) return {};
      at = &*member;
    } else {
      at = &(*at)[step.index];
    }
  }
  auto found = offsets.find(at);
  return found == offsets.end() ? SourcePosition{} : positionAtOffset(text_, found->second);
}

std::string JsonDocument::where(const json& value) const {
  const SourcePosition position = positionOf(value);
  if (position.line == 0) return fileName_;
  return fileName_ + ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

}  // namespace sr
