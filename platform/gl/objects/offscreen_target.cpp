/*
 * Creates a framebuffer with its own colour and depth storage, and reads pixels back from
 * whichever framebuffer is bound. Making a target does not select it: call bind before drawing or
 * reading.
 */
#include "platform/gl/objects/offscreen_target.h"

#include <algorithm>

namespace sr {

PixelImage readFramebufferPixels(int width, int height) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // Rows are written without padding, so they fill the vector exactly, whatever pack alignment was
  // set before.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Swaps rows from the outside in: with height 5, rows 0 and 4 then 1 and 3 change places, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * rowBytes));
  return image;
}

std::optional<OffscreenTarget> OffscreenTarget::make(int width, int height, std::string* error) {
  OffscreenTarget t;
  t.width_ = width;
  t.height_ = height;
  t.framebuffer_ = GlFramebuffer::make();
  t.colour_ = GlRenderbuffer::make();
  t.depth_ = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, t.colour_.name());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth_.name());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_.name());
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The status is read while the target is still bound. Framebuffer 0 is then bound on success and
  // failure alike, not the one that was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error)
      *error = "off-screen target " + std::to_string(width) + "x" + std::to_string(height) +
               ": framebuffer incomplete (status " + std::to_string(status) + ")";
    // Leaving here destroys the local target, whose owners delete the three GL names.
    return std::nullopt;
  }
  return t;
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name()); }

}  // namespace sr
