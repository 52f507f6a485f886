#include "platform/headless/headless_runner.h"

#include <algorithm>

namespace sr {

void HeadlessRunner::schedule(PointerEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event,
                             [](const PointerEvent& a, const PointerEvent& b) { return a.atSeconds < b.atSeconds; });
  events_.insert(at, event);
}

void HeadlessRunner::scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) {
  schedule({atSeconds, true, from});
  int steps = std::max(1, static_cast<int>(seconds / frameSeconds_ + 0.5));
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    schedule({atSeconds + seconds * t, true, from + (to - from) * t});
  }
  schedule({atSeconds + seconds + frameSeconds_ * 0.5, false, to});
}

void HeadlessRunner::applyDueEvents(double frameEndTime) {
  // An event belongs to the first frame that ends at or after its time.
  std::size_t applied = 0;
  while (applied < events_.size() && events_[applied].atSeconds <= frameEndTime + 1e-9) {
    engine_.pointer().setPointer(events_[applied].down, events_[applied].position);
    ++applied;
  }
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void HeadlessRunner::runFrames(int frameCount) {
  for (int i = 0; i < frameCount; ++i) {
    applyDueEvents(engine_.clock().gameTime() + frameSeconds_);
    engine_.runFrame(frameSeconds_);
  }
}

void HeadlessRunner::runSeconds(double seconds) {
  const double end = engine_.clock().gameTime() + seconds - 1e-9;
  while (engine_.clock().gameTime() < end) runFrames(1);
}

}  // namespace sr
