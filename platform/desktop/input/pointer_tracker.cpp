/*
 * Lets one source at a time, the mouse button or a single finger, hold the pointer. The first
 * press takes it, and other presses are refused until that source lets go or cancel() frees it. A
 * true result means the held state or the position changed.
 */
#include "platform/desktop/input/pointer_tracker.h"

namespace sr {

bool PointerTracker::mouseButton(bool down, Vec2 screen, bool fromTouch) {
  if (fromTouch) return false;
  if (down) {
    if (source_ != Source::None) return false;
    source_ = Source::Mouse;
  } else {
    // A release counts only if the mouse took the pointer, so letting go of the button cannot end
    // a finger's hold.
    if (source_ != Source::Mouse) return false;
    source_ = Source::None;
  }
  position_ = screen;
  return true;
}

bool PointerTracker::mouseMoved(Vec2 screen, bool fromTouch) {
  // A hovering mouse moves the pointer too (the position is read while nothing is held);
  // it never takes the pointer from a finger.
  if (fromTouch || source_ == Source::Finger) return false;
  if (position_ == screen) return false;
  position_ = screen;
  return true;
}

bool PointerTracker::fingerDown(std::int64_t finger, Vec2 screen) {
  if (source_ != Source::None) return false;
  source_ = Source::Finger;
  finger_ = finger;
  position_ = screen;
  return true;
}

bool PointerTracker::fingerMoved(std::int64_t finger, Vec2 screen) {
  if (source_ != Source::Finger || finger != finger_ || position_ == screen) return false;
  position_ = screen;
  return true;
}

bool PointerTracker::fingerUp(std::int64_t finger, Vec2 screen) {
  if (source_ != Source::Finger || finger != finger_) return false;
  source_ = Source::None;
  position_ = screen;
  return true;
}

// Frees the pointer whoever holds it and leaves the position where it was.
bool PointerTracker::cancel() {
  if (source_ == Source::None) return false;
  source_ = Source::None;
  return true;
}

}  // namespace sr
