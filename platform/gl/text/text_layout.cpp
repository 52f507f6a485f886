/*
 * Turns UTF-8 text into glyph quads in two passes. breakLines decodes the characters into the
 * scratch and cuts them into spans measured in bake pixels; layoutText then scales those spans to
 * the wanted size, aligns them in the box and emits one quad per visible glyph. Measuring a width
 * uses the first pass alone, with no limit. The scratch is cleared, not freed, at each layout, so
 * its memory is reused.
 */
#include "platform/gl/text/text_layout.h"

#include <algorithm>

namespace sr {

// Needs i < text.size(). The lead byte gives the length, and each following byte adds six bits: C3
// A9 gives 3, then (3 << 6) | 0x29 = 0xE9, 'é'.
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
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2 41
    // 42 reads as '?', 'A', 'B'.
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

float advanceOf(const GlyphAtlas& atlas, char32_t c) { return atlas.glyph(c).advance; }

float widthOf(const TextLayoutScratch& s, const TextLayoutScratch::Line& line, const GlyphAtlas& atlas) {
  float w = 0;
  for (std::size_t k = line.first; k < line.first + line.count; ++k) w += advanceOf(atlas, s.characters[k]);
  return w;
}

// Breaks `text` into lines (spans of scratch.characters); with a width limit (bake pixels),
// breaks at the last space before the limit, or inside a word longer than the whole line.
// A break leaves the space between the lines outside both spans.
void breakLines(std::string_view text, const GlyphAtlas& atlas, float maxWidth, TextLayoutScratch& s) {
  s.characters.clear();
  s.lines.clear();
  s.lines.push_back({0, 0, 0});
  std::size_t lastSpace = 0;  // index in the current line + 1; 0: none
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = nextCodePoint(text, i);
    if (c == U'\r') continue;
    if (c == U'\n') {
      s.lines.push_back({s.characters.size(), 0, 0});
      lastSpace = 0;
      continue;
    }
    const float a = advanceOf(atlas, c);
    TextLayoutScratch::Line& line = s.lines.back();
    // A space never forces a break; it may hang over the limit and is trimmed later. Requiring
    // count > 0 puts at least one character on each wrapped line, even in a box narrower than a
    // glyph.
    if (maxWidth > 0 && c != U' ' && line.width + a > maxWidth && line.count > 0) {
      TextLayoutScratch::Line next{s.characters.size(), 0, 0};
      // With advances of 10 and a limit of 40, "ab cd" breaks at 'd': lastSpace is 3, so the next
      // line starts at index 3 holding "c", and this line keeps the 2 characters of "ab". With no
      // space, the next line starts empty.
      if (lastSpace > 0) {  // the word after the last space goes on to the next line
        next.first = line.first + lastSpace;
        next.count = line.first + line.count - next.first;
        line.count = lastSpace - 1;
      }
      // Both widths are summed before the push, which may reallocate the lines and leave the
      // reference dangling; the current line is fetched anew below for the same reason.
      line.width = widthOf(s, line, atlas);
      next.width = widthOf(s, next, atlas);
      s.lines.push_back(next);
      lastSpace = 0;
    }
    TextLayoutScratch::Line& current = s.lines.back();
    s.characters.push_back(c);
    ++current.count;
    current.width += a;
    if (c == U' ') lastSpace = current.count;
  }
  // Trailing spaces take no room when aligning.
  for (TextLayoutScratch::Line& line : s.lines)
    while (line.count > 0 && s.characters[line.first + line.count - 1] == U' ') {
      line.width -= advanceOf(atlas, U' ');
      --line.count;
    }
}

}  // namespace

void layoutText(std::string_view text, const TextStyle& style, const TextBox& box, const GlyphAtlas& atlas,
                std::vector<GlyphQuad>& out) {
  TextLayoutScratch scratch;
  layoutText(text, style, box, atlas, out, scratch);
}

void layoutText(std::string_view text, const TextStyle& style, const TextBox& box, const GlyphAtlas& atlas,
                std::vector<GlyphQuad>& out, TextLayoutScratch& scratch) {
  // Also keeps k above zero for the division below.
  if (style.sizePixels <= 0) return;
  const float k = style.sizePixels / GlyphAtlas::BakePixelSize;  // bake pixels to box units
  // The limit is converted to bake pixels: at size 20, k is 0.5 and a box 300 wide allows 600. A
  // limit of 0 means no wrapping.
  breakLines(text, atlas, style.wrap ? box.width / k : 0, scratch);
  const float lineHeight = atlas.lineHeight() * k;
  const float blockHeight = lineHeight * static_cast<float>(scratch.lines.size());
  float top = box.top;
  // A block taller than the box makes this negative, so it overhangs equally at top and bottom.
  if (style.alignY == TextAlignY::Middle) top += (box.height - blockHeight) * 0.5f;
  if (style.alignY == TextAlignY::Bottom) top += box.height - blockHeight;
  for (std::size_t n = 0; n < scratch.lines.size(); ++n) {
    const TextLayoutScratch::Line& line = scratch.lines[n];
    float x = box.left;
    if (style.alignX == TextAlignX::Center) x += (box.width - line.width * k) * 0.5f;
    if (style.alignX == TextAlignX::Right) x += box.width - line.width * k;
    const float baseline = top + lineHeight * static_cast<float>(n) + atlas.ascent() * k;
    for (std::size_t i = line.first; i < line.first + line.count; ++i) {
      const GlyphMetrics& g = atlas.glyph(scratch.characters[i]);
      // A glyph without width, such as a space, adds no quad but still moves the pen.
      if (g.width > 0) {
        float left = x + g.offsetX * k, glyphTop = baseline + g.offsetY * k;
        out.push_back({left, glyphTop, left + g.width * k, glyphTop + g.height * k, g.u0, g.v0, g.u1, g.v1});
      }
      x += g.advance * k;
    }
  }
}

float measureTextWidth(std::string_view text, float sizePixels, const GlyphAtlas& atlas) {
  TextLayoutScratch scratch;
  breakLines(text, atlas, 0, scratch);
  float widest = 0;
  for (const TextLayoutScratch::Line& line : scratch.lines) widest = std::max(widest, line.width);
  return widest * sizePixels / GlyphAtlas::BakePixelSize;
}

}  // namespace sr
