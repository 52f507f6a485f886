#pragma once
// The primary pointer (mouse button 0 or the first touch), as the game sees it in one frame:
// pressed, held and released this frame, its position in screen pixels (0, 0 at the top
// left), and the "Mouse X" axis. Backends report raw state at any time with setPointer()
// (and, with a keyboard, setMouseXFromKeys()); the frame's input stage latches it, so every
// component sees the same values for the whole frame.

#include "engine/math/vec.h"

namespace sr {

class PointerInput {
 public:
  // ---- backends
  void setPointer(bool down, Vec2 screenPosition);
  void setScreenSize(float width, float height);
  // Steering keys held now (left -1, right +1, none 0): read on "Mouse X" as a drag that
  // reaches full scale would, without pressing the pointer.
  void setMouseXFromKeys(float value) { rawKeysMouseX_ = value; }

  // ---- settings (InputSettings, applied by the Engine at start)
  // The movement in one frame, in screen widths, that reads 1 on "Mouse X" (> 0).
  void setMouseXFullScale(float screenWidths) { mouseXFullScale_ = screenWidths; }
  float mouseXFullScale() const { return mouseXFullScale_; }

  // ---- the input stage
  void latch();

  // ---- the game
  bool pressedThisFrame() const { return pressed_; }
  bool held() const { return down_; }
  bool releasedThisFrame() const { return released_; }
  Vec2 position() const { return position_; }
  // Movement of the pointer since the last frame, in pixels (0 while not held).
  Vec2 deltaPixels() const { return delta_; }
  // "Mouse X": this frame's horizontal movement of the held pointer in units of the
  // full-scale movement, plus the steering keys; not clamped (a fast flick reads beyond 1).
  float mouseX() const { return mouseX_; }
  float screenWidth() const { return screenWidth_; }
  float screenHeight() const { return screenHeight_; }

 private:
  bool rawDown_ = false;
  bool rawPressedSinceLatch_ = false;   // a press and release between two frames still counts
  bool rawReleasedSinceLatch_ = false;
  Vec2 rawPosition_;
  float rawKeysMouseX_ = 0;

  bool down_ = false, pressed_ = false, released_ = false;
  Vec2 position_, delta_;
  float mouseX_ = 0;
  float mouseXFullScale_ = 0.01f;
  float screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace sr
