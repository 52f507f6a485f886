#pragma once
// Internals of JsonDocument: a recursive-descent reader for JSON with // and /* */ comments.
// It builds the nlohmann tree in place. Where values start is wanted only when something is
// refused, so an ordinary read keeps no positions and counts no lines: a refusal reads the
// text again, keeping the byte offset of every value, and turns offsets into lines and
// columns then. Only json_document.cpp calls it; JsonCursor shares its lexical classes and
// number conversion.

#include <cstddef>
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

// Where each value starts, as a byte offset into the text, keyed by the value's final address.
using JsonOffsetMap = std::unordered_map<const nlohmann::json*, std::size_t>;

// Objects and arrays nested deeper than this are refused: the reader recurses once per
// level, and a runaway file must not exhaust the stack.
inline constexpr int jsonMaxNestingDepth = 512;

// Reads `text` into `root`. With `offsets`, also adds the start of every value to it (then
// `root` must not move afterwards). Returns the first error, or nullopt.
std::optional<JsonSyntaxError> readJsonText(std::string_view text, nlohmann::json& root,
                                            JsonOffsetMap* offsets);

// The text's lexical classes, shared with JsonCursor so that both readers take the same bytes.
namespace json_text {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Bytes a string holds as they stand: printable ASCII other than the quote and the escape.
inline bool isPlainStringByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

}  // namespace json_text

// Converts a number token that is valid JSON (`integral`: without '.' or exponent) into
// `target` as the tree reader does: unsigned or signed integers, doubles otherwise. False when
// it is out of range. Shared with JsonCursor, so that both readers give the same values.
bool convertJsonNumber(std::string_view token, bool integral, nlohmann::json& target);

// The line and column of byte `offset` of `text`, both from 1, counted as an editor shows
// them: columns in characters (not bytes), \r\n and a lone \r each one line break, and a
// leading byte order mark no character at all.
SourcePosition positionAtOffset(std::string_view text, std::size_t offset);

}  // namespace sr
