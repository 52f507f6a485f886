#pragma once
// SwerveInput: a reader of the primary pointer's horizontal drag, in screen pixels, that
// other components may query: the movement of the last frame in which the pointer was held
// and a smoothed version of it that eases back to 0 once the finger is off the screen.
// The steering itself (SwerveMove) reads the engine's "Mouse X" axis and the swipes, not
// these values; this reader sits beside it on the steering object for whoever wants the
// drag in pixels.
//
// Every frame, on the primary pointer (mouse button 0 or the first touch), in this order:
//   pressed this frame:  remember its x; nothing else
//   held:                moveX = x - last x; smoothMoveX eases towards moveX (10 x dt);
//                        remember x
//   released this frame: moveX = 0 (smoothMoveX keeps its value this frame)
//   otherwise:           smoothMoveX eases towards 0 (5 x dt)

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class SwerveInput : public Component {
 public:
  static constexpr const char* TypeName = "SwerveInput";
  // Per second of game time: the smoothed drag follows the drag while held, and returns to
  // 0 at half that rate once the finger is off.
  static constexpr float DragEaseRate = 10;
  static constexpr float RestEaseRate = 5;
  static void reflect(TypeBuilder<SwerveInput>& t) {
    t.field("lastXMousePos", &SwerveInput::lastXMousePos_)
        .field("moveX", &SwerveInput::moveX_)
        .field("smoothMoveX", &SwerveInput::smoothMoveX_);
  }

  // Pixels the pointer moved in the last frame it was held; 0 after a release.
  float moveX() const { return moveX_; }
  // The smoothed drag, in pixels per frame.
  float smoothMoveX() const { return smoothMoveX_; }
  // The pointer's x at its last sample, in pixels.
  float lastXMousePos() const { return lastXMousePos_; }

  void update() override;

 private:
  float lastXMousePos_ = 0;
  float moveX_ = 0;
  float smoothMoveX_ = 0;
};

}  // namespace sr::game
