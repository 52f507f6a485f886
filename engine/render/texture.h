#pragma once
// Texture: RGBA pixels on the CPU, generated once from a recipe (texture_recipe.h) or given
// by code, and shared by every material that uses it. Immutable once in the TextureLibrary,
// so a backend uploads it the first time it meets its id. Materials swap textures at run
// time (the road's look per level); the pixels themselves never change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sr {

// How a backend samples the texture when it is magnified: smoothly, or in crisp blocks
// (checks and pixel art).
enum class TextureFilter : unsigned char { Linear, Nearest };

struct Texture {
  std::string name;      // the recipe path "textures/road_a.json" or a name given by code
  std::uint32_t id = 0;  // given by the TextureLibrary
  int width = 0, height = 0;
  TextureFilter filter = TextureFilter::Linear;
  // RGBA8, row-major, width * height * 4 bytes. Row 0 is v = 0, the order OpenGL uploads.
  std::vector<std::uint8_t> pixels;

  // The four bytes of pixel (x, y); 0 <= x < width, 0 <= y < height.
  const std::uint8_t* pixel(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) * 4;
  }
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace sr
