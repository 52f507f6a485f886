/*
 * Scales pointer positions to drawable pixels, each axis on its own and without clamping.
 */
#include "platform/desktop/input/pointer_mapping.h"

namespace sr {

Vec2 windowPointToScreen(Vec2 windowPoint, WindowSize windowPoints, WindowSize drawablePixels) {
  // Keeps the divisions below from dividing by zero.
  if (windowPoints.width <= 0 || windowPoints.height <= 0) return {};
  // 1600 pixels across 800 points gives 2, so x 100 becomes 200.
  float sx = static_cast<float>(drawablePixels.width) / static_cast<float>(windowPoints.width);
  float sy = static_cast<float>(drawablePixels.height) / static_cast<float>(windowPoints.height);
  return {windowPoint.x * sx, windowPoint.y * sy};
}

Vec2 touchToScreen(Vec2 normalised, WindowSize drawablePixels) {
  return {normalised.x * static_cast<float>(drawablePixels.width),
          normalised.y * static_cast<float>(drawablePixels.height)};
}

}  // namespace sr
