#pragma once
// The glyphs of one TrueType font rasterised once, at start, into a single-channel atlas of
// signed distances (stb_truetype), so one texture draws crisp text at every size the UI asks
// for. Covers printable ASCII, Latin-1 and a few signs the game's labels use; any other
// character is drawn as '?'. Built by each backend's runner when it starts: the desktop reads
// the font file of DesktopOptions::fontPath (and keeps the atlas, glyph_atlas_cache.h), the
// browser the copy packed into its bundle.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sr {

// One glyph, in pixels of the bake size: the quad's offset from the pen on the baseline
// (y down), its size, the pen advance, and its place in the atlas (0..1).
struct GlyphMetrics {
  float offsetX = 0, offsetY = 0;
  float width = 0, height = 0;
  float advance = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GlyphAtlas {
 public:
  static constexpr float BakePixelSize = 40;  // em height the distances are measured at

  // Reads a TTF file. On failure returns nullopt and sets `error`
  // ("font fonts/DejaVuSans.ttf: no such file; ...").
  static std::optional<std::vector<std::uint8_t>> readFontFile(const std::string& path, std::string* error);

  // Rasterises the atlas from TTF bytes. On failure (not a TrueType font, no '?') returns
  // nullopt and sets `error`, naming `fontName`.
  static std::optional<GlyphAtlas> build(const std::vector<std::uint8_t>& ttf, const std::string& fontName,
                                         std::string* error);

  // The glyph of `codePoint`, or of '?' when the atlas lacks it.
  const GlyphMetrics& glyph(char32_t codePoint) const;
  bool has(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }

  // Vertical metrics at the bake size, in pixels: ascent above the baseline (positive),
  // descent below it (positive), and the distance from one baseline to the next.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }

  // A hash of everything besides the font that shapes the atlas (the bake size, the distance
  // field's padding and scale, the atlas width, the characters covered, the layout of the
  // kept file): a kept atlas made with other parameters is stale.
  static std::uint64_t parametersKey();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  friend class GlyphAtlasCache;  // reads and writes the fields below

  std::unordered_map<char32_t, GlyphMetrics> glyphs_;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace sr
