#pragma once
// The mipmap levels of an RGBA texture, made on the CPU: each level halves the one above
// (sizes rounded down, never below 1), each texel the rounded mean of the 2x2 block above
// it (the last row or column repeated where a size is odd). A software GL driver makes
// mipmaps with a shader it compiles at the first upload, which costs a window's start far
// more than these few small textures cost here.

#include <cstdint>
#include <vector>

namespace sr {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height RGBA texels, rows first to last
};

// The levels below a `width` x `height` texture of RGBA `pixels`, from half its size down
// to 1x1; none for a 1x1 texture.
std::vector<MipLevel> mipLevelsBelow(int width, int height, const std::uint8_t* pixels);

}  // namespace sr
