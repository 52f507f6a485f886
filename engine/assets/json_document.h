#pragma once
// A parsed JSON asset (scene, template, recipe) that remembers where each value stood in its
// file, so that every refusal of bad data can name the file, line and column. Assets are
// JSON with // and /* */ comments. Used by the scene loader, the template loader and every
// recipe loader, at load time only (never per frame).

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sr {

struct SourcePosition {
  int line = 0;    // from 1; 0 = unknown
  int column = 0;  // from 1, in characters (not bytes), as editors count
};

class JsonDocument {
 public:
  // Parses `text`. On a syntax error (duplicate keys included) returns nullopt and sets
  // `error` (when not null) to "<fileName>:<line>:<column>: <what was wrong>".
  static std::optional<JsonDocument> parse(std::string_view text, std::string fileName,
                                           std::string* error);
  // As parse, keeping `text` itself instead of a copy of it.
  static std::optional<JsonDocument> parseOwned(std::string text, std::string fileName,
                                                std::string* error);

  JsonDocument(JsonDocument&&) noexcept = default;
  JsonDocument& operator=(JsonDocument&&) noexcept = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  const nlohmann::json& root() const { return *root_; }
  const std::string& fileName() const { return fileName_; }

  // Where `value` (a reference into root()) starts in the file; for an object member it is
  // the position of the member's value. {0, 0} for a value not from this document. Positions
  // are wanted only to locate refusals, so none is kept while reading: this reads the text
  // again, a cost the error path pays instead of every load.
  SourcePosition positionOf(const nlohmann::json& value) const;

  // "<fileName>:<line>:<column>" of `value`, or "<fileName>" when unknown.
  std::string where(const nlohmann::json& value) const;

 private:
  JsonDocument() = default;
  std::string fileName_;
  std::string text_;  // read again by positionOf
  // Held by pointer so that references into the tree survive moves of the document.
  std::unique_ptr<nlohmann::json> root_;
};

// What a value is, for messages: "5", "\"fast\"" (texts cut at 40 characters), "an object",
// "a list", "null".
std::string describeJson(const nlohmann::json& value);

}  // namespace sr
