#pragma once
// A framebuffer that is not the window's: colour (RGBA8) and depth, of a size of its own.
// Tests and benchmarks draw into one at a chosen size and read pixels back; screenshots read
// the window's own back buffer instead (readFramebufferPixels).

#include "platform/gl/objects/gl_object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sr {

// Pixels as RGBA bytes, rows from the top of the picture down.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y) from the top left; x, y inside the image.
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads the bound framebuffer's area (0, 0, width, height), flipping GL's bottom-up rows.
PixelImage readFramebufferPixels(int width, int height);

class OffscreenTarget {
 public:
  // On failure (an incomplete framebuffer) returns nullopt and sets `error`.
  static std::optional<OffscreenTarget> make(int width, int height, std::string* error);

  // Makes this the framebuffer that draws go to.
  void bind() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  OffscreenTarget() = default;
  GlFramebuffer framebuffer_;
  GlRenderbuffer colour_, depth_;
  int width_ = 0, height_ = 0;
};

}  // namespace sr
