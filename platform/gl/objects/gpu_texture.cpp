/*
 * Uploads pixels into an immutable-looking 2D texture with its filters and wrap mode fixed at
 * construction, after which bind puts it on a unit for drawing. Colour textures get a full
 * CPU-made mip chain, one-channel textures a single level. Construction binds the texture on
 * whichever unit is active, so callers bind what they need afterwards.
 */
#include "platform/gl/objects/gpu_texture.h"

#include "platform/gl/objects/mip_chain.h"

namespace sr {

GpuTexture::GpuTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                       TextureWrap wrap, TextureMagnify magnify)
    : texture_(GlTexture::make()), width_(width), height_(height) {
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // glyph atlas rows are not multiples of 4
  if (format == TextureFormat::Rgba8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Made here rather than by glGenerateMipmap: see mip_chain.h.
    GLint level = 1;
    // Mipmapped minification needs every level down to 1x1: a 256x64 texture gets levels 1 to 8
    // here.
    for (const MipLevel& below : mipLevelsBelow(width, height, pixels))
      glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, below.width, below.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   below.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // The atlas holds distances, which must not be averaged across glyphs: no mipmaps.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mipmaps, and without this line the single-level
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify == TextureMagnify::Blocky ? GL_NEAREST : GL_LINEAR);
  GLint mode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void GpuTexture::bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture_.name());
}

}  // namespace sr
