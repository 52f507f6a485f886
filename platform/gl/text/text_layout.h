#pragma once
// Places the glyphs of a UTF-8 text in a box: lines broken at '\n' and, when asked, at spaces
// where a word would cross the box's right edge; each line aligned left, centred or right,
// the block aligned to the top, middle or bottom. Pure: the renderer calls it for every
// visible text each frame, tests call it to check placement.

#include "platform/gl/text/glyph_atlas.h"

#include <string_view>
#include <vector>

namespace sr {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

struct TextStyle {
  float sizePixels = 40;  // em height on screen
  TextAlignX alignX = TextAlignX::Center;
  TextAlignY alignY = TextAlignY::Middle;
  bool wrap = false;
};

// A box in pixels, y downwards (screen), or in any units with y down.
struct TextBox {
  float left = 0, top = 0, width = 0, height = 0;
};

// One glyph's quad in the box's units and its atlas coordinates.
struct GlyphQuad {
  float left, top, right, bottom;
  float u0, v0, u1, v1;
};

// The working memory of a layout: kept by a caller that lays out every frame, so a steady
// frame allocates nothing.
struct TextLayoutScratch {
  struct Line {
    std::size_t first, count;  // a span of `characters`
    float width;               // in bake pixels
  };
  std::vector<char32_t> characters;
  std::vector<Line> lines;
};

// Appends the quads of `text` to `out` (spaces add none). Ill-formed UTF-8 bytes are drawn
// as '?'.
void layoutText(std::string_view text, const TextStyle& style, const TextBox& box, const GlyphAtlas& atlas,
                std::vector<GlyphQuad>& out, TextLayoutScratch& scratch);
// The same with scratch of its own (tests, one-off layouts).
void layoutText(std::string_view text, const TextStyle& style, const TextBox& box, const GlyphAtlas& atlas,
                std::vector<GlyphQuad>& out);

// The width of the widest line of `text` at `sizePixels`, without wrapping.
float measureTextWidth(std::string_view text, float sizePixels, const GlyphAtlas& atlas);

// Decodes the code point at `text[i]` and advances `i`; ill-formed input yields '?' and one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace sr
