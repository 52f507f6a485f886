#include "engine/assets/asset_loader.h"

#include <cstdio>
#include <filesystem>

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

  // The file is opened first and told apart from a folder only when something fails: a
  // folder opens as a file on some systems and fails on reading instead, and a level reads
  // two hundred files that all open.
  const auto failure = [&](const char* readingFailed) {
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(fullPath, statusError);
    if (std::filesystem::is_directory(status)) return displayName(relativePath) + ": is a folder, not a file";
    if (!readingFailed) return displayName(relativePath) + (std::filesystem::exists(status) ? ": cannot be opened" : ": no such file");
    return displayName(relativePath) + readingFailed;
  };
  std::FILE* file = std::fopen(fullPath.c_str(), "rb");
  if (!file) {
    setError(error, failure(nullptr));
    return std::nullopt;
  }
  // Read in chunks, without asking the length first: an asset is mostly one chunk, so the
  // text is one copy of it. Unbuffered, since the chunks are the buffer: the stream then
  // neither allocates one nor asks the file's size for it (a system call per file, of two
  // hundred a level).
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::string text;
  char chunk[16 * 1024];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
    text.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    setError(error, failure(": read error"));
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
