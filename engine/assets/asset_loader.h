#pragma once
// Reads asset files (scenes, templates, recipes) from the assets folder. Every asset read of
// the engine and the game goes through here, so a browser build can serve them from its own
// file system. Load time only.

#include "engine/assets/json_document.h"

#include <optional>
#include <string>
#include <string_view>

namespace sr {

class AssetLoader {
 public:
  explicit AssetLoader(std::string rootFolder);

  const std::string& rootFolder() const { return root_; }

  // `relativePath` uses '/' and stays inside the assets folder: an absolute path, a ".."
  // segment or an empty path is refused. On failure returns nullopt and sets `error` to a
  // message naming the path and the cause ("assets/scenes/x.json: no such file").
  std::optional<std::string> readText(std::string_view relativePath, std::string* error) const;

  // readText, then JsonDocument::parse with the file named "assets/<relativePath>".
  std::optional<JsonDocument> readJson(std::string_view relativePath, std::string* error) const;

  // Whether `relativePath` names a readable file (optional settings files that fall back to
  // defaults when absent). A refused path does not exist.
  bool exists(std::string_view relativePath) const;

  // The name used in messages for an asset: "assets/<relativePath>".
  static std::string displayName(std::string_view relativePath);

 private:
  std::string root_;
};

}  // namespace sr
