#pragma once
// A backend's pointer events as the engine's contacts (PointerInput): the left mouse button
// as the mouse contact, each finger as a touch. SDL and the browser also turn every touch
// into mouse events (marked here as coming from touch); those are dropped, so a tap is one
// contact, not two. Finger ids of both are arbitrary (SDL's are 64-bit, the browser's any
// integer); each finger held gets the smallest free touch id instead, as a phone numbers its
// touches. Which contact is the primary pointer is the engine's rule (pointer_input.h).
// Positions are screen pixels. The desktop and browser loops feed every pointer event here,
// between frames.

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
    std::int64_t backendId;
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
