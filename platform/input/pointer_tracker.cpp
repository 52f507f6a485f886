/*
 * Reduces raw mouse and finger events to contacts on the PointerInput. The held state kept here,
 * one mouse flag and a list of fingers, decides whether an event is a press, a move, a lift or
 * nothing.
 */
#include "platform/input/pointer_tracker.h"

#include <algorithm>

namespace sr {

void PointerTracker::mouseButton(bool down, Vec2 screen, bool fromTouch) {
  // A repeated press or release changes nothing, not even the stored position.
  if (fromTouch || down == mouseDown_) return;
  mouseDown_ = down;
  mousePosition_ = screen;
  input_.setPointer(down, screen);
}

void PointerTracker::mouseMoved(Vec2 screen, bool fromTouch) {
  if (fromTouch) return;
  mousePosition_ = screen;
  // Only a held button is a contact; a hovering mouse moves nothing the game sees.
  if (mouseDown_) input_.setPointer(true, screen);
}

// With ids 0 and 2 held this returns 1. The loop ends because n fingers cannot occupy all of the
// ids 0 to n.
int PointerTracker::freeTouchId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touchId == id; })) return id;
}

void PointerTracker::finger(std::int64_t finger, bool down, Vec2 screen) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [finger](const Finger& f) { return f.backendId == finger; });
  if (down) {
    if (it == fingers_.end()) {
      fingers_.push_back({finger, freeTouchId(), screen});
      // push_back may move the storage, so the iterator is taken afresh.
      it = fingers_.end() - 1;
    }
    it->position = screen;
    input_.setTouch(it->touchId, true, screen);
    return;
  }
  if (it == fingers_.end()) return;  // lifted without our seeing it land (it began elsewhere)
  input_.setTouch(it->touchId, false, screen);
  fingers_.erase(it);
}

void PointerTracker::releaseAll() {
  if (mouseDown_) mouseButton(false, mousePosition_, false);
  while (!fingers_.empty()) finger(fingers_.back().backendId, false, fingers_.back().position);
}

}  // namespace sr
