#pragma once
// The primary pointer (mouse button 0 or the first touch), as the game sees it in one frame:
// pressed, held and released this frame, and its position in screen pixels (0, 0 at the top
// left, y down). Backends report raw state at any time with setPointer(); the frame's input
// stage latches it, so every component sees the same values for the whole frame.

#include "engine/math/vec.h"

namespace sr {

class PointerInput {
 public:
  // ---- backends
  void setPointer(bool down, Vec2 screenPosition);

  // ---- the input stage
  void latch();

  // ---- the game
  bool pressedThisFrame() const { return pressed_; }
  bool held() const { return down_; }
  bool releasedThisFrame() const { return released_; }
  Vec2 position() const { return position_; }
  // Where the last press went down (also when it was released before this frame's latch).
  Vec2 pressPosition() const { return pressPosition_; }
  // Movement of the pointer since the last frame, in pixels (0 while not held).
  Vec2 deltaPixels() const { return delta_; }

 private:
  bool rawDown_ = false;
  bool rawPressedSinceLatch_ = false;   // a press and release between two frames still counts
  bool rawReleasedSinceLatch_ = false;
  Vec2 rawPosition_, rawPressPosition_;

  bool down_ = false, pressed_ = false, released_ = false;
  Vec2 position_, pressPosition_, delta_;
};

}  // namespace sr
