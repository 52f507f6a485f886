/*
 * Turns contact reports that arrive at any time into one steady state per frame. Both setters feed
 * setContact, which tracks the held contacts and raises the raw press and release flags. latch
 * then copies this out for the game and clears the flags, so several reports between two latches
 * merge into one frame.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>

namespace sr {

void PointerInput::setPointer(bool down, Vec2 screenPosition) { setContact(MouseContact, down, screenPosition); }

void PointerInput::setTouch(int touchId, bool down, Vec2 screenPosition) {
  if (touchId < 0) return;  // negative ids are ours (the mouse)
  setContact(touchId, down, screenPosition);
}

void PointerInput::setContact(int id, bool down, Vec2 screenPosition) {
  // Comes before any filtering, so the listener also hears lifts that are ignored below.
  if (listener_) listener_->contactReported(id, down, screenPosition);
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
  if (down) {
    if (it == contacts_.end()) {
      if (primary_ == NoContact) {
        primary_ = id;
        rawPressedSinceLatch_ = true;
        rawPressPosition_ = screenPosition;
      }
      contacts_.push_back({id, screenPosition});
    } else {
      it->position = screenPosition;
    }
    if (id == primary_) rawPosition_ = screenPosition;
    return;
  }
  if (it == contacts_.end()) return;
  contacts_.erase(it);
  if (id == primary_) {
    primary_ = NoContact;
    rawReleasedSinceLatch_ = true;
    rawPosition_ = screenPosition;
  }
}

void PointerInput::latch(float frameSeconds) {
  Vec2 previous = position_;
  pressed_ = rawPressedSinceLatch_;
  released_ = rawReleasedSinceLatch_;
  down_ = primary_ != NoContact;
  position_ = rawPosition_;
  pressPosition_ = rawPressPosition_;
  // After a lift at x 300, a new press at x 50 would otherwise read as a move of -250.
  delta_ = (down_ && !pressed_) ? position_ - previous : Vec2{};
  // A frame of exactly AxisFrameSeconds multiplies by exactly 1, so a 60 fps run reads as
  // before the axis was a speed.
  axisDeltaX_ = frameSeconds > 0 ? delta_.x * (AxisFrameSeconds / frameSeconds) : 0;
  keysMouseX_ = rawKeysMouseX_;
  rawPressedSinceLatch_ = rawReleasedSinceLatch_ = false;

  touches_.clear();
  for (const Contact& c : contacts_) {
    // A held mouse is never listed as a touch, even while it is primary.
    if (c.id == MouseContact || (!multiTouch_ && c.id != primary_)) continue;
    touches_.push_back({c.id, c.position});
  }
}

}  // namespace sr
