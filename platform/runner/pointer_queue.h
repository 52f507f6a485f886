#pragma once
// PointerQueue: the pointer events of a scripted run, waiting for their frames. Each backend
// owns one and applies it before the input stage of every frame, so one script plays the
// same headless, in a window or in a browser. Positions are screen pixels of the engine's
// screen.
//
// A drag is kept as one entry and its moves are worked out as the frames reach them, so its
// length costs no memory: a drag of a day of game time is as small as one of a second.

#include "engine/math/vec.h"

#include <cstdint>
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
  // a frame after the last move. Its press, moves and release take their places among the
  // other events as single events of those times would.
  void scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds);

  // Gives `pointer` every event due in the frame that ends at game time `frameEndTime`: an
  // event belongs to the first frame that ends at or after its time.
  void applyDue(PointerInput& pointer, double frameEndTime);
  bool empty() const { return entries_.empty(); }

 private:
  // One scheduled event, or a drag: its press (step 0), its moves (1 .. moveCount) and its
  // release (moveCount + 1), one step at a time.
  struct Entry {
    std::uint64_t order;  // scheduling order, which decides between equal times
    double atSeconds;
    Vec2 from, to;
    bool down;            // a single event's
    bool drag;
    double seconds;       // a drag's length
    std::int64_t moveCount;
    std::int64_t step;    // a drag's next step
    double halfFrame;     // a drag's release comes this long after its last move

    double nextTime() const;
    PointerEvent nextEvent() const;
    bool lastStep() const { return !drag || step > moveCount; }
  };
  // The heap's order: the earliest next event on top, equal times by scheduling order.
  static bool later(const Entry& a, const Entry& b);
  void push(Entry entry);

  float frameSeconds_;
  std::uint64_t nextOrder_ = 0;
  std::vector<Entry> entries_;  // a binary heap under later()
};

}  // namespace sr
