/*
 * Keeps scripted pointer events sorted by time and hands the due ones to the PointerInput frame by
 * frame. A drag is broken into ordinary events when it is scheduled.
 */
#include "platform/runner/pointer_queue.h"

#include "engine/input/pointer_input.h"

#include <algorithm>

namespace sr {

void PointerQueue::schedule(PointerEvent event) {
  // upper_bound lands behind events of equal time; lower_bound would reverse them.
  auto at = std::upper_bound(events_.begin(), events_.end(), event,
                             [](const PointerEvent& a, const PointerEvent& b) { return a.atSeconds < b.atSeconds; });
  events_.insert(at, event);
}

void PointerQueue::scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) {
  schedule({atSeconds, true, from});
  // Rounds to the nearest whole frame, with at least one move, so even a drag of zero seconds
  // reaches `to`.
  const int steps = std::max(1, static_cast<int>(seconds / frameSeconds_ + 0.5));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    schedule({atSeconds + seconds * t, true, from + (to - from) * t});
  }
  schedule({atSeconds + seconds + frameSeconds_ * 0.5, false, to});
}

void PointerQueue::applyDue(PointerInput& pointer, double frameEndTime) {
  std::size_t applied = 0;
  // The small tolerance keeps rounding in the summed times from pushing an event a frame late.
  while (applied < events_.size() && events_[applied].atSeconds <= frameEndTime + 1e-9) {
    pointer.setPointer(events_[applied].down, events_[applied].position);
    ++applied;
  }
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace sr
