#pragma once
// Writes a picture read back from GL (offscreen_target.h) as a PNG file, with stb's image
// writer. Used by screenshots (--screenshot T:FILE) and by tests that want to look.

#include "platform/gl/objects/offscreen_target.h"

#include <string>

namespace sr {

// Writes `image` (RGBA, top row first) to `path`, creating no folders. On failure returns
// false and sets `error` ("screenshot shots/a.png: cannot write (No such file or directory)").
bool writePng(const PixelImage& image, const std::string& path, std::string* error);

}  // namespace sr
