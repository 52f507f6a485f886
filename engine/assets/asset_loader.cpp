#include "engine/assets/asset_loader.h"

#include <filesystem>
#include <fstream>

namespace sr {

namespace {

// Why `relativePath` may not be read, or empty when it may. Asset paths are written in asset
// files by hand and must mean the same file on every platform, inside the assets folder.
std::string refusalOf(std::string_view relativePath) {
  if (relativePath.empty()) return "empty path";
  if (relativePath.find('\0') != std::string_view::npos) return "contains a NUL character";
  if (relativePath.find('\\') != std::string_view::npos) {
    return "contains '\\'; separate folders with '/'";
  }
  const bool driveLetter = relativePath.size() >= 2 && relativePath[1] == ':';
  if (relativePath.front() == '/' || driveLetter) {
    return "absolute path; asset paths are relative to the assets folder";
  }
  std::size_t segmentStart = 0;
  while (segmentStart <= relativePath.size()) {
    std::size_t segmentEnd = relativePath.find('/', segmentStart);
    if (segmentEnd == std::string_view::npos) segmentEnd = relativePath.size();
    if (relativePath.substr(segmentStart, segmentEnd - segmentStart) == "..") {
      return "'..' would leave the assets folder";
    }
    segmentStart = segmentEnd + 1;
  }
  return {};
}

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

AssetLoader::AssetLoader(std::string rootFolder) : root_(std::move(rootFolder)) {}

std::string AssetLoader::displayName(std::string_view relativePath) {
  return "assets/" + std::string(relativePath);
}

bool AssetLoader::exists(std::string_view relativePath) const {
  if (!refusalOf(relativePath).empty()) return false;
  std::string fullPath = root_;
  if (!fullPath.empty() && fullPath.back() != '/') fullPath.push_back('/');
  fullPath.append(relativePath);
  std::error_code ignored;
  return std::filesystem::is_regular_file(fullPath, ignored);
}

std::optional<std::string> AssetLoader::readText(std::string_view relativePath,
                                                 std::string* error) const {
  if (std::string refusal = refusalOf(relativePath); !refusal.empty()) {
    setError(error, "asset path \"" + std::string(relativePath) + "\" refused: " + refusal);
    return std::nullopt;
  }
  std::string fullPath = root_;
  if (!fullPath.empty() && fullPath.back() != '/') fullPath.push_back('/');
  fullPath.append(relativePath);

  // A folder opens as a stream on some systems and only fails on reading, so it is told
  // apart first, for a message that says what is wrong.
  std::error_code ignored;
  if (std::filesystem::is_directory(fullPath, ignored)) {
    setError(error, displayName(relativePath) + ": is a folder, not a file");
    return std::nullopt;
  }
  std::ifstream file(fullPath, std::ios::in | std::ios::binary);
  if (!file) {
    const bool exists = std::filesystem::exists(fullPath, ignored);
    setError(error, displayName(relativePath) + (exists ? ": cannot be opened" : ": no such file"));
    return std::nullopt;
  }
  std::string text;
  char chunk[16 * 1024];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    setError(error, displayName(relativePath) + ": read error");
    return std::nullopt;
  }
  return text;
}

std::optional<JsonDocument> AssetLoader::readJson(std::string_view relativePath,
                                                  std::string* error) const {
  std::optional<std::string> text = readText(relativePath, error);
  if (!text) return std::nullopt;
  return JsonDocument::parseOwned(std::move(*text), displayName(relativePath), error);
}

}  // namespace sr
