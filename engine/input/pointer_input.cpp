#include "engine/input/pointer_input.h"

namespace sr {

void PointerInput::setPointer(bool down, Vec2 screenPosition) {
  if (down && !rawDown_) rawPressedSinceLatch_ = true;
  if (!down && rawDown_) rawReleasedSinceLatch_ = true;
  rawDown_ = down;
  rawPosition_ = screenPosition;
}

void PointerInput::setScreenSize(float width, float height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void PointerInput::latch() {
  Vec2 previous = position_;
  pressed_ = rawPressedSinceLatch_;
  released_ = rawReleasedSinceLatch_;
  down_ = rawDown_;
  position_ = rawPosition_;
  delta_ = (down_ && !pressed_) ? position_ - previous : Vec2{};
  const float fullScalePixels = mouseXFullScale_ * screenWidth_;
  mouseX_ = (fullScalePixels > 0 ? delta_.x / fullScalePixels : 0) + rawKeysMouseX_;
  rawPressedSinceLatch_ = rawReleasedSinceLatch_ = false;
}

}  // namespace sr
