/*
 * Builds a mip chain by repeated 2x2 box filtering, each level read from the one just finished
 * rather than from the original pixels.
 */
#include "platform/gl/objects/mip_chain.h"

#include <algorithm>
#include <cstddef>

namespace sr {

std::vector<MipLevel> mipLevelsBelow(int width, int height, const std::uint8_t* pixels) {
  std::vector<MipLevel> levels;
  int aboveWidth = width, aboveHeight = height;
  const std::uint8_t* above = pixels;
  // Runs until both sides are 1, so a 4x1 texture gives 2x1 and then 1x1.
  while (aboveWidth > 1 || aboveHeight > 1) {
    MipLevel level;
    level.width = std::max(1, aboveWidth / 2);
    level.height = std::max(1, aboveHeight / 2);
    level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
    for (int y = 0; y < level.height; ++y) {
      // The clamp keeps the second sample inside a side that is already 1: a 4x1 level reads row 0
      // twice.
      const int y0 = std::min(2 * y, aboveHeight - 1), y1 = std::min(2 * y + 1, aboveHeight - 1);
      for (int x = 0; x < level.width; ++x) {
        const int x0 = std::min(2 * x, aboveWidth - 1), x1 = std::min(2 * x + 1, aboveWidth - 1);
        auto texel = [&](int tx, int ty) { return above + (static_cast<std::size_t>(ty) * aboveWidth + tx) * 4; };
        const std::uint8_t *a = texel(x0, y0), *b = texel(x1, y0), *c = texel(x0, y1), *d = texel(x1, y1);
        std::uint8_t* out = &level.pixels[(static_cast<std::size_t>(y) * level.width + x) * 4];
        // The sum is done in int and the 2 rounds to nearest: 0, 0, 1, 1 gives 1, and four 255s
        // give 1022 / 4 = 255.
        for (int channel = 0; channel < 4; ++channel)
          out[channel] = static_cast<std::uint8_t>((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
      }
    }
    levels.push_back(std::move(level));
    // The level has been moved into the vector, so its size and pixels are read from there.
    aboveWidth = levels.back().width;
    aboveHeight = levels.back().height;
    above = levels.back().pixels.data();
  }
  return levels;
}

}  // namespace sr
