/*
 * Samples the pointer's x once a frame and turns the differences into a raw and a smoothed drag.
 */
#include "game/movement/swerve_input.h"

#include "engine/runtime/engine.h"
#include "engine/math/scalar.h"

namespace sr::game {

void SwerveInput::update() {
  const PointerInput& pointer = engine().pointer();
  const float dt = engine().clock().deltaTime();
  const float x = pointer.position().x;
  // The press frame only sets the reference x; otherwise the first held frame would measure the
  // jump from where the previous drag ended.
  if (pointer.pressedThisFrame()) {
    lastXMousePos_ = x;
  } else if (pointer.held()) {
    moveX_ = x - lastXMousePos_;
    // With dt = 0.02 the share is 0.2, so a drag of 30 pixels lifts a smoothed value of 0 to 6.
    smoothMoveX_ = lerp(smoothMoveX_, moveX_, DragEaseRate * dt);
    lastXMousePos_ = x;
  } else if (pointer.releasedThisFrame()) {
    moveX_ = 0;
  } else {
    smoothMoveX_ = lerp(smoothMoveX_, 0, RestEaseRate * dt);
  }
}

}  // namespace sr::game
