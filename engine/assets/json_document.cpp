#include "engine/assets/json_document.h"

#include "engine/assets/json_reader.h"

namespace sr {

using nlohmann::json;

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
  JsonDocument document;
  document.fileName_ = std::move(fileName);
  // The root is allocated before reading so that its address, and therefore every key of
  // positions_, is final from the start.
  document.root_ = std::make_unique<nlohmann::json>();
  if (auto failure = readJsonWithPositions(text, *document.root_, document.positions_)) {
    if (error) {
      *error = document.fileName_ + ":" + std::to_string(failure->position.line) + ":" +
               std::to_string(failure->position.column) + ": " + failure->message;
    }
    return std::nullopt;
  }
  return document;
}

SourcePosition JsonDocument::positionOf(const nlohmann::json& value) const {
  auto found = positions_.find(&value);
  return found == positions_.end() ? SourcePosition{} : found->second;
}

std::string JsonDocument::where(const nlohmann::json& value) const {
  const SourcePosition position = positionOf(value);
  if (position.line == 0) return fileName_;
  return fileName_ + ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
}

}  // namespace sr
