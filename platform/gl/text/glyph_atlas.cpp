/*
 * Bakes a TrueType font into one single-channel distance-field image with metrics for each
 * character, and looks characters up in it. The build renders the glyphs with stb_truetype and
 * gives each a place as it goes; only when the final height is known does it allocate the image,
 * copy the bitmaps in and work out texture coordinates. Metrics are in pixels at BakePixelSize, so
 * other text sizes have to scale them. A separate key hashes the baking parameters, so that a
 * change to them can be detected.
 */
#include "platform/gl/text/glyph_atlas.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sr {
namespace {

// Pixels of distance field kept around each glyph; the edge value and the slope follow
// from it so that 0..255 spans -Padding..+Padding pixels.
constexpr int Padding = 5;
constexpr unsigned char OnEdgeValue = 128;
// 128 levels over 5 pixels is 25.6 per pixel: 2 pixels inside the edge stores about 179, and 5
// pixels outside stores 0. The edge itself, 128 of 255, is the 0.5 the quad shader looks for.
constexpr float DistanceScale = 128.0f / Padding;
constexpr int AtlasWidth = 1024;

// The order counts: it sets the packing and enters parametersKey, so adding or moving a character
// changes the key. The gap from 127 to 159 holds control codes.
std::vector<char32_t> coveredCharacters() {
  std::vector<char32_t> c;
  for (char32_t p = 32; p < 127; ++p) c.push_back(p);
  for (char32_t p = 160; p < 256; ++p) c.push_back(p);
  for (char32_t p : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                     U'\u2026', U'\u20AC', U'\u2190', U'\u2192', U'\u2605', U'\u2713'})
    c.push_back(p);
  return c;
}

}  // namespace

std::uint64_t GlyphAtlas::parametersKey() {
  // Raised when the kept file's layout changes (glyph_atlas_cache.cpp).
  constexpr std::uint64_t KeptLayoutVersion = 1;
  std::uint64_t key = 0xcbf29ce484222325ull;  // FNV-1a over the parameters' values
  auto mix = [&key](std::uint64_t value) {
    // Bytes are taken lowest first by shifting, so the key does not depend on the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) {
      key ^= (value >> (8 * i)) & 0xff;
      key *= 0x100000001b3ull;
    }
  };
  mix(KeptLayoutVersion);
  mix(static_cast<std::uint64_t>(BakePixelSize * 1000));
  mix(Padding);
  mix(OnEdgeValue);
  // The factor keeps three decimals through the cast: 25.6 goes in as 25600.
  mix(static_cast<std::uint64_t>(DistanceScale * 1000));
  mix(AtlasWidth);
  for (char32_t c : coveredCharacters()) mix(c);
  return key;
}

std::optional<std::vector<std::uint8_t>> GlyphAtlas::readFontFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error)
      *error = "font " + path + ": " + std::strerror(errno) +
               " (the build copies DejaVu Sans there from fonts-dejavu-core: run tools/install_deps.sh "
               "desktop and build again, or name a TTF file with --font)";
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<GlyphAtlas> GlyphAtlas::build(const std::vector<std::uint8_t>& ttf, const std::string& fontName,
                                            std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<GlyphAtlas> {
    if (error) *error = "font " + fontName + ": " + why;
    return std::nullopt;
  };
  stbtt_fontinfo font;
  // Twelve bytes is the font header, which stb_truetype reads without being told the buffer's
  // length. After this, font points into ttf, so the bytes must stay in place until the last glyph
  // is rendered.
  if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
      !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    return fail("not a TrueType font");
  // glyph() relies on this check: its fallback looks up '?' with at(), which throws if the entry
  // is absent.
  if (stbtt_FindGlyphIndex(&font, '?') == 0) return fail("has no '?' glyph to stand in for missing ones");

  GlyphAtlas atlas;
  const float scale = stbtt_ScaleForPixelHeight(&font, BakePixelSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  atlas.ascent_ = static_cast<float>(ascent) * scale;
  // The font gives descent as a negative number below the baseline; it is stored positive. With
  // ascent 900, descent -200 and gap 50, the line height is 1150 units before scaling.
  atlas.descent_ = static_cast<float>(-descent) * scale;
  atlas.lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;

  // Shelf packing: glyphs in rows left to right, a new row when one is full. The atlas
  // grows downwards as rows are added and is cut to the used height at the end.
  struct Placed {
    char32_t codePoint;
    unsigned char* bitmap;
    int width, height, x, y;
  };
  std::vector<Placed> placed;
  int penX = 1, penY = 1, rowHeight = 0;
  for (char32_t cp : coveredCharacters()) {
    int glyphIndex = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
    // Index 0 means the font lacks the character. Leaving it out of the map is what makes glyph()
    // answer with '?'.
    if (glyphIndex == 0 && cp != U' ') continue;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, glyphIndex, &advance, &bearing);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetGlyphSDF(&font, scale, glyphIndex, Padding, OnEdgeValue, DistanceScale,
                                              &w, &h, &xoff, &yoff);
    GlyphMetrics m;
    m.advance = static_cast<float>(advance) * scale;
    // A glyph without an outline, such as a space, yields no bitmap and takes no room, but its
    // advance is still recorded.
    if (bitmap) {
      // One pixel stays free around each glyph so that smooth sampling at its border does not pick
      // up a neighbour. A width of 30 still fits at penX 993, while at 994 it starts a new row.
      if (penX + w + 1 > AtlasWidth) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
      }
      placed.push_back({cp, bitmap, w, h, penX, penY});
      m.offsetX = static_cast<float>(xoff);
      m.offsetY = static_cast<float>(yoff);
      m.width = static_cast<float>(w);
      m.height = static_cast<float>(h);
      penX += w + 1;
      rowHeight = std::max(rowHeight, h);
    }
    atlas.glyphs_[cp] = m;
  }
  atlas.width_ = AtlasWidth;
  atlas.height_ = penY + rowHeight + 1;
  // Zero reads as far outside a glyph, so the gaps between bitmaps draw nothing.
  atlas.pixels_.assign(static_cast<std::size_t>(atlas.width_) * atlas.height_, 0);
  for (const Placed& p : placed) {
    for (int row = 0; row < p.height; ++row)
      std::memcpy(&atlas.pixels_[static_cast<std::size_t>(p.y + row) * atlas.width_ + p.x],
                  p.bitmap + static_cast<std::ptrdiff_t>(row) * p.width, static_cast<std::size_t>(p.width));
    GlyphMetrics& m = atlas.glyphs_[p.codePoint];
    m.u0 = static_cast<float>(p.x) / static_cast<float>(atlas.width_);
    m.v0 = static_cast<float>(p.y) / static_cast<float>(atlas.height_);
    m.u1 = static_cast<float>(p.x + p.width) / static_cast<float>(atlas.width_);
    m.v1 = static_cast<float>(p.y + p.height) / static_cast<float>(atlas.height_);
    // stb_truetype allocated the bitmap, and placed has held it since the first pass; it is
    // released once its rows are copied.
    stbtt_FreeSDF(p.bitmap, nullptr);
  }
  return atlas;
}

const GlyphMetrics& GlyphAtlas::glyph(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.at(U'?');
}

}  // namespace sr
