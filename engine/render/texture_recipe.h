#pragma once
// Texture recipes: a few numbers and colours in an asset file that make a texture, so the
// game ships no images. Read and generated once, at load time, by the TextureLibrary.
//
//   { "pattern": "stripes", "width": 64, "height": 8, "colors": ["#3a3a40", "#f0f0f0"],
//     "widths": [28, 4], "axis": "x" }
//   { "pattern": "checks", "width": 64, "height": 64, "colors": ["#ffffff", "#202020"],
//     "cellSize": 8, "filter": "nearest" }
//   { "pattern": "noise", "width": 128, "height": 128, "colors": ["#505058", "#6a6a72"],
//     "cellSize": 16, "octaves": 3, "seed": 7 }
//   { "pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"] }
//   { "pattern": "shapes", "width": 128, "height": 128, "colors": ["#00000000", "#ffffff"],
//     "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.3, "color": 1},
//                {"kind": "line", "from": [0.2, 0.2], "to": [0.8, 0.8], "thickness": 0.06, "color": 1}] }
//
// Fields: pattern, width and height (pixels, 1..4096) and colors are required; filter
// ("linear", the default, or "nearest") is optional. Per pattern:
// - solid: exactly one colour.
// - stripes: 2..16 colours repeated in order along `axis` ("x", the default: bands that
//   run along v, such as lane lines; "y": bands that run along u); `widths` gives each
//   colour's width in pixels (default: the side shared equally, the first bands a pixel
//   wider when it does not divide, so the pattern still tiles).
// - checks: 2..16 colours in a checkerboard of `cellSize` pixels (default 8); with more
//   than two colours they cycle along the diagonals.
// - noise: two colours blended by smooth value noise with cells of about `cellSize` pixels
//   (default 16), `octaves` 1..8 (default 1) and a `seed` (default 1). It tiles: the right
//   edge continues into the left one.
// - shapes: the first colour everywhere (often clear), then each shape painted over it in
//   order with soft edges a pixel wide, so a glyph (a hand sign, a door's icon) reads at any
//   size. Places and sizes are fractions of the texture's width and height, (0, 0) the
//   bottom left, (1, 1) the top right (row 0 is the bottom, as a sprite is drawn). Kinds:
//   "disc" (center, radius), "ring" (center, radius, thickness), "line" (from, to,
//   thickness; round ends) and "box" (center, size; a rectangle along the axes). "color"
//   is the index of one of the colours (default 1). 1..64 shapes, 2..16 colours.

#include "engine/math/vec.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <vector>

namespace sr {

class AssetReader;

enum class TexturePattern : unsigned char { Solid, Stripes, Checks, Noise, Shapes };

enum class ShapeKindOfTexture : unsigned char { Disc, Ring, Line, Box };

// One shape of a "shapes" recipe; places in fractions of the texture (see above).
struct TextureShape {
  ShapeKindOfTexture kind = ShapeKindOfTexture::Disc;
  Vec2 center{0.5f, 0.5f};
  float radius = 0.25f;
  float thickness = 0.05f;
  Vec2 from, to;
  Vec2 size{0.5f, 0.5f};
  int color = 1;
};

struct TextureRecipe {
  TexturePattern pattern = TexturePattern::Solid;
  int width = 1, height = 1;
  std::vector<Color> colors = std::vector<Color>(1, Color::white());
  TextureFilter filter = TextureFilter::Linear;
  std::vector<int> widths;  // stripes: pixels per colour; empty: equal shares
  bool alongY = false;      // stripes: colours change along y instead of x
  int cellSize = 8;         // checks and noise, in pixels
  int octaves = 1;          // noise
  std::uint32_t seed = 1;   // noise
  std::vector<TextureShape> shapes;  // shapes, in painting order
};

// Reads the recipe of the reader's document into `out`. False after the reader refused a
// field (its error() names it).
bool readTextureRecipe(AssetReader& reader, TextureRecipe& out);

// The RGBA8 pixels of `recipe` (sizes and counts within the ranges above, which
// readTextureRecipe checks). Deterministic: integer hashing and plain float arithmetic, so
// every platform and every run gives the same bytes.
std::vector<std::uint8_t> paintTexture(const TextureRecipe& recipe);

// The texture of `recipe`: its size and filter now, its pixels painted by paintTexture the
// first time they are asked for, so a run that uploads nothing (headless) paints nothing.
// The name and id are left for the library.
Texture generateTexture(const TextureRecipe& recipe);

}  // namespace sr
