#pragma once
// Which of SDL's pointer events drive the engine's one primary pointer: the left mouse
// button, or the first finger that touches while nothing else is down. SDL also turns each
// touch into mouse events (marked as coming from touch); those are dropped here so a tap is
// one press, not two. A second finger is ignored until the first lifts, and a finger that
// lands while the mouse button is held (or the other way round) changes nothing. Positions
// are screen pixels (pointer_mapping.h). The desktop loop feeds it every pointer event and
// hands the result to PointerInput::setPointer.

#include "engine/math/vec.h"

#include <cstdint>
#include <optional>

namespace sr {

class PointerTracker {
 public:
  // Each returns whether the primary pointer changed (down state or position).
  bool mouseButton(bool down, Vec2 screen, bool fromTouch);
  bool mouseMoved(Vec2 screen, bool fromTouch);
  bool fingerDown(std::int64_t finger, Vec2 screen);
  bool fingerMoved(std::int64_t finger, Vec2 screen);
  bool fingerUp(std::int64_t finger, Vec2 screen);
  // The window lost the pointer (focus lost, minimised): whatever was down is released
  // where it was, so no press is left hanging until the next click.
  bool cancel();

  bool down() const { return source_ != Source::None; }
  Vec2 position() const { return position_; }

 private:
  enum class Source { None, Mouse, Finger };
  Source source_ = Source::None;
  std::int64_t finger_ = 0;
  Vec2 position_;
};

}  // namespace sr
