#pragma once
// SDL's pointer events as the engine's contacts (PointerInput): the left mouse button as
// the mouse contact, each finger as a touch. SDL also turns every touch into mouse events
// (marked as coming from touch); those are dropped here, so a tap is one contact, not two.
// SDL's finger ids are 64-bit and arbitrary; each finger held gets the smallest free touch
// id instead, as a phone numbers its touches. Which contact is the primary pointer is the
// engine's rule (pointer_input.h). Positions are screen pixels (pointer_mapping.h). The
// desktop loop feeds every pointer event here, between frames.

#include "engine/input/pointer_input.h"
#include "engine/math/vec.h"

#include <cstdint>
#include <vector>

namespace sr {

class PointerTracker {
 public:
  explicit PointerTracker(PointerInput& input) : input_(input) {}

  void mouseButton(bool down, Vec2 screen, bool fromTouch);
  void mouseMoved(Vec2 screen, bool fromTouch);
  void finger(std::int64_t finger, bool down, Vec2 screen);
  // The window lost the pointer (focus lost, minimised): every contact is lifted where it
  // was, so nothing is left held until the next click.
  void releaseAll();

  int heldFingerCount() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    std::int64_t sdlId;
    int touchId;
    Vec2 position;
  };
  int freeTouchId() const;

  PointerInput& input_;
  bool mouseDown_ = false;
  Vec2 mousePosition_;
  std::vector<Finger> fingers_;  // held ones, a handful at most
};

}  // namespace sr
