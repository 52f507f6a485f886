#pragma once
// The font atlas kept in a file between runs, so a window opens without rasterising every
// glyph's distance field again (tens of milliseconds, the largest part of opening a window
// under a software renderer). The desktop keeps it beside the store.
//
// A kept atlas is used only when it was made from the very same font file (its size, its
// modification time and a hash of its bytes) with the atlas parameters of this build
// (GlyphAtlas::parametersKey), and when the file is whole (a hash of its contents). Anything
// else is refused, the atlas built again and the file replaced. It is written atomically (a
// temporary file beside it, renamed over it), so a run that dies mid-write leaves either the
// old file or none, never half of one.

#include "platform/gl/text/glyph_atlas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sr {

class Log;

// What a kept atlas is checked against.
struct FontFileIdentity {
  std::uint64_t size = 0;
  std::int64_t modifiedTicks = 0;  // the file system's modification time, in its own ticks
  std::uint64_t contentHash = 0;
  bool operator==(const FontFileIdentity&) const = default;
};

// The identity of the font file at `path` whose bytes are `bytes` (read just before).
FontFileIdentity identifyFontFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

class GlyphAtlasCache {
 public:
  explicit GlyphAtlasCache(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // The kept atlas, when the file is there, whole and made from `font` with this build's
  // parameters. Otherwise nullopt, and `why` says which: "none kept yet", "damaged: ...",
  // "stale: ...".
  std::optional<GlyphAtlas> load(const FontFileIdentity& font, std::string* why) const;
  // Keeps `atlas`, made from `font`, replacing the file atomically. On failure returns false
  // and sets `error`; the old file, if any, is left as it was.
  bool save(const GlyphAtlas& atlas, const FontFileIdentity& font, std::string* error) const;

 private:
  std::string path_;
};

// The atlas of the font at `fontPath`: the one kept in `cachePath` when it is sound, otherwise
// built and kept there. An empty `cachePath` keeps nothing. A refused or unwritable cache is
// one log line, never a failure; a missing or broken font is (nullopt, `error` naming it).
std::optional<GlyphAtlas> loadOrBuildGlyphAtlas(const std::string& fontPath, const std::string& cachePath, Log& log,
                                                std::string* error);

}  // namespace sr
