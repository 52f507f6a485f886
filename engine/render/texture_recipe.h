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

#include "engine/math/vec.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <vector>

namespace sr {

class AssetReader;

enum class TexturePattern : unsigned char { Solid, Stripes, Checks, Noise };

struct TextureRecipe {
  TexturePattern pattern = TexturePattern::Solid;
  int width = 1, height = 1;
  std::vector<Color> colors{Color::white()};
  TextureFilter filter = TextureFilter::Linear;
  std::vector<int> widths;  // stripes: pixels per colour; empty: equal shares
  bool alongY = false;      // stripes: colours change along y instead of x
  int cellSize = 8;         // checks and noise, in pixels
  int octaves = 1;          // noise
  std::uint32_t seed = 1;   // noise
};

// Reads the recipe of the reader's document into `out`. False after the reader refused a
// field (its error() names it).
bool readTextureRecipe(AssetReader& reader, TextureRecipe& out);

// The pixels of `recipe` (sizes and counts within the ranges above, which readTextureRecipe
// checks). Deterministic: integer hashing and plain float arithmetic, so every platform and
// every run gives the same bytes. The name and id are left for the library.
Texture generateTexture(const TextureRecipe& recipe);

}  // namespace sr
