/*
 * Turns UTF-8 text into positioned glyph quads. The text is decoded to code points and broken into
 * lines measured in the atlas's bake pixels; the layout then scales those widths to the box's
 * units, aligns the lines and emits a quad for each glyph that has a width. Measuring uses the
 * same line breaking with wrapping off, so both agree on widths.
 */
#include "platform/desktop/text/text_layout.h"

#include <algorithm>

namespace sr {

// Needs i < text.size(). Malformed or cut-off input gives '?' and moves on by one byte, so a
// caller's loop always advances. The bytes E2 82 AC give 2, then 0x82, then 0x20AC, and i moves by
// 3.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return U'?';
  }
  char32_t cp = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < length; ++k) {
    unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b >> 6) != 0x2) {
      ++i;
      return U'?';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

namespace {

struct Line {
  std::vector<char32_t> characters;
  float width = 0;  // in bake pixels
};

float advanceOf(const GlyphAtlas& atlas, char32_t c) { return atlas.glyph(c).advance; }

// Breaks `text` into lines of code points; with a width limit (bake pixels), breaks at the
// last space before the limit, or inside a word longer than the whole line.
std::vector<Line> breakLines(std::string_view text, const GlyphAtlas& atlas, float maxWidth) {
  std::vector<Line> lines(1);
  // Kept one past the space, so it is also where the next word starts: after "ab " it is 3, and a
  // break moves everything from index 3 on and cuts the line to 2 characters, dropping the space.
  std::size_t lastSpace = 0;  // index in the current line's characters + 1; 0: none
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = nextCodePoint(text, i);
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.emplace_back();
      lastSpace = 0;
      continue;
    }
    Line& line = lines.back();
    float a = advanceOf(atlas, c);
    // A space never causes a break; it may hang over the limit and is trimmed below. The check for
    // an empty line lets a character wider than the limit still have a line.
    if (maxWidth > 0 && c != U' ' && line.width + a > maxWidth && !line.characters.empty()) {
      Line next;
      if (lastSpace > 0) {  // move the word after the last space to the next line
        next.characters.assign(line.characters.begin() + static_cast<std::ptrdiff_t>(lastSpace),
                               line.characters.end());
        line.characters.resize(lastSpace - 1);
      }
      line.width = 0;
      for (char32_t k : line.characters) line.width += advanceOf(atlas, k);
      for (char32_t k : next.characters) next.width += advanceOf(atlas, k);
      lines.push_back(std::move(next));
      lastSpace = 0;
    }
    // Fetched again because push_back may have moved the lines, and after a break the character
    // belongs to the new last line.
    Line& current = lines.back();
    current.characters.push_back(c);
    current.width += a;
    if (c == U' ') lastSpace = current.characters.size();
  }
  // Trailing spaces take no room when aligning.
  for (Line& line : lines)
    while (!line.characters.empty() && line.characters.back() == U' ') {
      line.width -= advanceOf(atlas, U' ');
      line.characters.pop_back();
    }
  return lines;
}

}  // namespace

void layoutText(std::string_view text, const TextStyle& style, const TextBox& box, const GlyphAtlas& atlas,
                std::vector<GlyphQuad>& out) {
  if (style.sizePixels <= 0) return;
  const float k = style.sizePixels / GlyphAtlas::BakePixelSize;  // bake pixels to box units
  // At half the bake size k is 0.5, so a box 200 wide wraps at 400 bake pixels; 0 turns wrapping
  // off.
  std::vector<Line> lines = breakLines(text, atlas, style.wrap ? box.width / k : 0);
  const float lineHeight = atlas.lineHeight() * k;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = box.top;
  // A block of 140 in a box of 100 starts 20 above it and overflows equally at both ends.
  if (style.alignY == TextAlignY::Middle) top += (box.height - blockHeight) * 0.5f;
  if (style.alignY == TextAlignY::Bottom) top += box.height - blockHeight;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float x = box.left;
    if (style.alignX == TextAlignX::Center) x += (box.width - line.width * k) * 0.5f;
    if (style.alignX == TextAlignX::Right) x += box.width - line.width * k;
    const float baseline = top + lineHeight * static_cast<float>(n) + atlas.ascent() * k;
    for (char32_t c : line.characters) {
      const GlyphMetrics& g = atlas.glyph(c);
      // A glyph without width, such as a blank, makes no quad but still moves x on.
      if (g.width > 0) {
        float left = x + g.offsetX * k, glyphTop = baseline + g.offsetY * k;
        out.push_back({left, glyphTop, left + g.width * k, glyphTop + g.height * k, g.u0, g.v0, g.u1, g.v1});
      }
      x += g.advance * k;
    }
  }
}

float measureTextWidth(std::string_view text, float sizePixels, const GlyphAtlas& atlas) {
  float widest = 0;
  for (const Line& line : breakLines(text, atlas, 0)) widest = std::max(widest, line.width);
  return widest * sizePixels / GlyphAtlas::BakePixelSize;
}

}  // namespace sr
