/*
 * Cuts a linearly filled image's rectangle down to its shown strip by moving one edge.
 */
#include "engine/ui/image.h"

namespace sr {

ScreenRect Image::visibleRect(const ScreenRect& full) const {
  if (imageType != ImageType::Filled) return full;
  ScreenRect r = full;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // From 100 to 300 at fill 0.25, left moves to 250; unreversed, right moves to 150.
      if (fillReversed) r.left = full.right - full.width() * fillAmount_;
      else r.right = full.left + full.width() * fillAmount_;
      break;
    case FillMethod::Vertical:  // y grows downwards: "from the bottom" keeps the bottom edge
      if (fillReversed) r.bottom = full.top + full.height() * fillAmount_;
      else r.top = full.bottom - full.height() * fillAmount_;
      break;
    case FillMethod::Radial: break;
  }
  return r;
}

}  // namespace sr
