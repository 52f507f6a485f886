#include "platform/runner/pointer_queue.h"

#include "engine/input/pointer_input.h"

#include <algorithm>
#include <cmath>

namespace sr {
namespace {

// More moves than any run has frames; keeps the count and its float fractions finite for a
// drag scheduled from code with an absurd length.
constexpr double MostDragMoves = 1e12;

}  // namespace

double PointerQueue::Entry::nextTime() const {
  if (!drag || step == 0) return atSeconds;
  if (step > moveCount) return atSeconds + seconds + halfFrame;
  const float t = static_cast<float>(step) / static_cast<float>(moveCount);
  return atSeconds + seconds * t;
}

PointerEvent PointerQueue::Entry::nextEvent() const {
  if (!drag) return {atSeconds, down, from};
  if (step == 0) return {atSeconds, true, from};
  if (step > moveCount) return {nextTime(), false, to};
  const float t = static_cast<float>(step) / static_cast<float>(moveCount);
  return {nextTime(), true, from + (to - from) * t};
}

bool PointerQueue::later(const Entry& a, const Entry& b) {
  const double ta = a.nextTime(), tb = b.nextTime();
  if (ta != tb) return ta > tb;
  return a.order > b.order;
}

void PointerQueue::push(Entry entry) {
  entries_.push_back(entry);
  std::push_heap(entries_.begin(), entries_.end(), later);
}

void PointerQueue::schedule(PointerEvent event) {
  push({nextOrder_++, event.atSeconds, event.position, event.position, event.down, false, 0, 0, 0, 0});
}

void PointerQueue::scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) {
  const double frames = frameSeconds_ > 0 ? seconds / frameSeconds_ + 0.5 : 1;
  const auto moveCount = static_cast<std::int64_t>(std::clamp(frames, 1.0, MostDragMoves));
  push({nextOrder_++, atSeconds, from, to, true, true, seconds, moveCount, 0, frameSeconds_ * 0.5});
}

void PointerQueue::applyDue(PointerInput& pointer, double frameEndTime) {
  while (!entries_.empty() && entries_.front().nextTime() <= frameEndTime + 1e-9) {
    std::pop_heap(entries_.begin(), entries_.end(), later);
    Entry& entry = entries_.back();
    const PointerEvent event = entry.nextEvent();
    pointer.setPointer(event.down, event.position);
    if (entry.lastStep()) {
      entries_.pop_back();
    } else {
      ++entry.step;
      std::push_heap(entries_.begin(), entries_.end(), later);
    }
  }
}

}  // namespace sr
