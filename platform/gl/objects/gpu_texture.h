#pragma once
// A 2D texture in GL: RGBA colour (material textures, UI sprites) or one channel of coverage
// (the glyph atlas). Uploaded once, when the renderer first meets the texture; sampled with
// mipmaps for colour textures, smooth or blocky magnification, repeat or clamp as asked.

#include "platform/gl/objects/gl_object.h"

#include <cstdint>

namespace sr {

enum class TextureFormat { Rgba8, Red8 };
enum class TextureWrap { Repeat, Clamp };
// How a magnified texel looks: blended with its neighbours, or a crisp block (checks).
enum class TextureMagnify { Smooth, Blocky };

class GpuTexture {
 public:
  // `pixels` are width * height texels, rows first to last (row 0 is v = 0).
  GpuTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels, TextureWrap wrap,
             TextureMagnify magnify = TextureMagnify::Smooth);

  // Binds to texture unit `unit`.
  void bind(int unit) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GlTexture texture_;
  int width_, height_;
};

}  // namespace sr
