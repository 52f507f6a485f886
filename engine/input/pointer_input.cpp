#include "engine/input/pointer_input.h"

namespace sr {

void PointerInput::setPointer(bool down, Vec2 screenPosition) {
  if (down && !rawDown_) {
    rawPressedSinceLatch_ = true;
    rawPressPosition_ = screenPosition;
  }
  if (!down && rawDown_) rawReleasedSinceLatch_ = true;
  rawDown_ = down;
  rawPosition_ = screenPosition;
}

void PointerInput::latch() {
  Vec2 previous = position_;
  pressed_ = rawPressedSinceLatch_;
  released_ = rawReleasedSinceLatch_;
  down_ = rawDown_;
  position_ = rawPosition_;
  pressPosition_ = rawPressPosition_;
  delta_ = (down_ && !pressed_) ? position_ - previous : Vec2{};
  rawPressedSinceLatch_ = rawReleasedSinceLatch_ = false;
}

}  // namespace sr
