#pragma once
// PointerQueue: the pointer events of a scripted run, waiting for their frames. Each backend
// owns one and applies it before the input stage of every frame, so one script plays the
// same headless, in a window or in a browser. Positions are screen pixels of the engine's
// screen.

#include "engine/math/vec.h"

#include <vector>

namespace sr {

class PointerInput;

struct PointerEvent {
  double atSeconds;  // game time at which the event is applied, before that frame's input
  bool down;
  Vec2 position;
};

class PointerQueue {
 public:
  // `frameSeconds`: the time of one frame as the backend counts it (its fixed frame time, or
  // the nominal one of a loop that measures its frames); drags are stepped by it.
  explicit PointerQueue(float frameSeconds) : frameSeconds_(frameSeconds) {}

  float frameSeconds() const { return frameSeconds_; }

  // Queues a pointer event; events are applied in time order, equal times in the order given.
  void schedule(PointerEvent event);
  // Presses at `from`, moves evenly to `to` over `seconds` (one move a frame), releases half
  // a frame after the last move.
  void scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds);

  // Gives `pointer` every event due in the frame that ends at game time `frameEndTime`: an
  // event belongs to the first frame that ends at or after its time.
  void applyDue(PointerInput& pointer, double frameEndTime);
  bool empty() const { return events_.empty(); }

 private:
  float frameSeconds_;
  std::vector<PointerEvent> events_;  // sorted by time
};

}  // namespace sr
