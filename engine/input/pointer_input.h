#pragma once
// The pointer as the game sees it in one frame. Backends report contacts at any time: the
// mouse's button 0 (setPointer) and touches (setTouch). The frame's input stage (latch, the
// first call of Engine::runFrame) fixes them, so every component sees the same values for
// the whole frame. Positions are screen pixels: (0, 0) at the top left, y downwards.
//
// The primary pointer is the contact that went down while no other was down (the mouse
// button or the first touch). It stays primary until it lifts; a contact that goes down
// while it is held never becomes primary, so a second finger cannot make the pointer jump.
//
// Multi-touch switch: on, every held touch is listed; off (the game's choice), only the
// primary one, so the game sees at most one touch. The primary pointer is the same either
// way.
//
// The "Mouse X" axis is the primary pointer's horizontal speed, in pixels per AxisFrameSeconds
// (a 60th of a second), times mouseAxisSensitivity(): this frame's movement scaled by the
// frame's length, so the same drag reads the same at 30, 60 or 120 frames a second (and a
// 60 fps frame reads its own movement, as the axis always has). It counts only while the
// pointer is held (not in the frame it is pressed): a phone has no hovering pointer, and the
// desktop build plays like it.
// A backend with a keyboard adds its steering keys (setMouseXFromKeys): they read as a drag
// would, without pressing the pointer, so they never tap what lies under it.

#include "engine/math/vec.h"

#include <vector>

namespace sr {

class PointerInput {
 public:
  // Hears every report of a backend (or a script, or the autoplayer) as it is made, so a run's
  // input can be recorded whatever fed it. Contact ids are touch ids, or MouseContactId.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void contactReported(int contactId, bool down, Vec2 screenPosition) = 0;
    virtual void keysMouseXReported(float value) = 0;
  };
  static constexpr int MouseContactId = -1;

  // Axis units per pixel: a move of 10 pixels in a 60th of a second reads 1.
  static constexpr float DefaultMouseAxisSensitivity = 0.1f;
  // The time "Mouse X" measures movement over; a frame of this length reads its own movement.
  static constexpr float AxisFrameSeconds = 1.0f / 60.0f;

  struct Touch {
    int touchId;
    Vec2 position;
  };

  // ---- backends (between frames)
  // Mouse button 0 is down or up, with the mouse at `screenPosition`.
  void setPointer(bool down, Vec2 screenPosition);
  // Touch `touchId` (0 or more; the backend's finger id) is down at, moved to, or lifted at
  // `screenPosition`. A touch the input never saw going down is ignored when lifted.
  void setTouch(int touchId, bool down, Vec2 screenPosition);
  // Steering keys held now: -1 (left), +1 (right) or 0, added to "Mouse X" from the next
  // latch on.
  void setMouseXFromKeys(float value) {
    if (listener_) listener_->keysMouseXReported(value);
    rawKeysMouseX_ = value;
  }
  // One listener or none (nullptr); it must outlive its listening.
  void setListener(Listener* listener) { listener_ = listener; }

  // ---- settings
  void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void setMouseAxisSensitivity(float axisPerPixel) { sensitivity_ = axisPerPixel; }
  float mouseAxisSensitivity() const { return sensitivity_; }

  // ---- the input stage
  // Fixes the state for a frame of `frameSeconds` (the clock's counted time; the axis reads
  // 0 in a frame of no time).
  void latch(float frameSeconds = AxisFrameSeconds);

  // ---- the game: the primary pointer in this frame
  bool pressedThisFrame() const { return pressed_; }
  bool held() const { return down_; }
  bool releasedThisFrame() const { return released_; }
  // Where the pointer is (or was last, once released).
  Vec2 position() const { return position_; }
  // Where the last press went down (also when it was released before this frame's latch).
  Vec2 pressPosition() const { return pressPosition_; }
  // Movement since the last frame, in pixels; zero unless held, and in the frame of a press.
  Vec2 deltaPixels() const { return delta_; }
  // The "Mouse X" axis (see above): deltaPixels().x per AxisFrameSeconds ×
  // mouseAxisSensitivity(), plus the steering keys. Not clamped.
  float mouseXAxis() const { return axisDeltaX_ * sensitivity_ + keysMouseX_; }

  // ---- the game: touches in this frame
  // Touches held, in the order they went down; at most one while multi-touch is off.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // 0 <= index < touchCount().
  const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

 private:
  static constexpr int MouseContact = MouseContactId;
  static constexpr int NoContact = -2;

  struct Contact {
    int id;  // MouseContact or a touch id
    Vec2 position;
  };
  void setContact(int id, bool down, Vec2 screenPosition);

  // Raw state, written by backends. Contacts held, in the order they went down; a handful
  // at most, and the vector keeps its capacity, so a frame allocates nothing.
  std::vector<Contact> contacts_;
  int primary_ = NoContact;
  bool rawPressedSinceLatch_ = false;  // a press and release between two frames still counts
  bool rawReleasedSinceLatch_ = false;
  Vec2 rawPosition_, rawPressPosition_;
  float rawKeysMouseX_ = 0;

  // Latched state, read by the game.
  bool down_ = false, pressed_ = false, released_ = false;
  Vec2 position_, pressPosition_, delta_;
  float axisDeltaX_ = 0;  // delta_.x scaled to AxisFrameSeconds
  float keysMouseX_ = 0;
  std::vector<Touch> touches_;

  Listener* listener_ = nullptr;
  bool multiTouch_ = true;
  float sensitivity_ = DefaultMouseAxisSensitivity;
};

}  // namespace sr
