#pragma once
// Where a scripted run's pointer events go: the headless runner, or the desktop window's
// loop, which apply each before the input stage of the first frame that ends at or after its
// time. The executable's script player talks to this, so one script plays the same in both.
// Positions are screen pixels of the engine's screen.

#include "engine/math/vec.h"

namespace sr {

struct PointerEvent {
  double atSeconds;  // game time at which the event is applied, before that frame's input
  bool down;
  Vec2 position;
};

class PointerScheduler {
 public:
  virtual ~PointerScheduler() = default;
  // Queues a pointer event; events are applied in time order.
  virtual void schedule(PointerEvent event) = 0;
  // Presses at `from`, moves evenly to `to` over `seconds`, releases.
  virtual void scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) = 0;
  // The time of one frame as the scheduler counts it (the fixed frame time, or the nominal
  // one of a loop that measures its frames).
  virtual float frameSeconds() const = 0;
};

}  // namespace sr
