#pragma once
// The primary pointer (mouse button 0 or the first touch), as the game sees it in one frame:
// pressed, held and released this frame, and its position in screen pixels (0, 0 at the top
// left). Backends report raw state at any time with setPointer(); the frame's input stage
// latches it, so every component sees the same values for the whole frame.

#include "engine/math/vec.h"

namespace sr {

class PointerInput {
 public:
  // ---- backends
  void setPointer(bool down, Vec2 screenPosition);
  void setScreenSize(float width, float height);

  // ---- the input stage
  void latch();

  // ---- the game
  bool pressedThisFrame() const { return pressed_; }
  bool held() const { return down_; }
  bool releasedThisFrame() const { return released_; }
  Vec2 position() const { return position_; }
  // Movement of the pointer since the last frame, in pixels (0 while not held).
  Vec2 deltaPixels() const { return delta_; }
  float screenWidth() const { return screenWidth_; }
  float screenHeight() const { return screenHeight_; }

 private:
  bool rawDown_ = false;
  bool rawPressedSinceLatch_ = false;   // a press and release between two frames still counts
  bool rawReleasedSinceLatch_ = false;
  Vec2 rawPosition_;

  bool down_ = false, pressed_ = false, released_ = false;
  Vec2 position_, delta_;
  float screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace sr
