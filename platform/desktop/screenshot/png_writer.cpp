/*
 * Saves an RGBA picture as a PNG through stb and turns a failure into a message with the system's
 * reason.
 */
#include "platform/desktop/screenshot/png_writer.h"

#include <cerrno>
#include <cstring>

#define STBIW_WINDOWS_UTF8
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sr {

bool writePng(const PixelImage& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0) {
    if (error) *error = "screenshot " + path + ": the frame is empty";
    return false;
  }
  // Cleared first, so that a value left by an earlier call is not reported as the cause.
  errno = 0;
  const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (!ok) {
    if (error)
      *error = "screenshot " + path + ": cannot write (" + (errno ? std::strerror(errno) : "unknown cause") + ")";
    return false;
  }
  return true;
}

}  // namespace sr
