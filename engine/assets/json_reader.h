#pragma once
// Internals of JsonDocument: a recursive-descent reader for JSON with // and /* */ comments.
// It builds the nlohmann tree in place and records where every value starts, because
// nlohmann reports positions only for syntax errors. Only json_document.cpp calls it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/json_document.h"

namespace sr {

struct JsonSyntaxError {
  SourcePosition position;
  std::string message;  // what was wrong, without the file and position
};

using JsonPositionMap = std::unordered_map<const nlohmann::json*, SourcePosition>;

// Objects and arrays nested deeper than this are refused: the reader recurses once per
// level, and a runaway file must not exhaust the stack.
inline constexpr int jsonMaxNestingDepth = 512;

// Reads `text` into `root` (which must not move afterwards) and adds the start of every value
// to `positions`, keyed by its final address. Returns the first error, or nullopt. Columns
// count characters, not bytes, so they match what an editor shows.
std::optional<JsonSyntaxError> readJsonWithPositions(std::string_view text, nlohmann::json& root,
                                                     JsonPositionMap& positions);

}  // namespace sr
