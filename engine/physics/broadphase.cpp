#include "engine/physics/broadphase.h"

#include <algorithm>

namespace sr {

void Broadphase::add(std::uint32_t slot) { added_.push_back(slot); }

void Broadphase::remove(std::uint32_t slot) { removed_.push_back(slot); }

void Broadphase::update(const std::vector<SpanSource>& sources) {
  if (!removed_.empty()) {
    if (removedFlag_.size() < sources.size()) removedFlag_.resize(sources.size(), 0);
    for (std::uint32_t slot : removed_) removedFlag_[slot] = 1;
    // A slot removed before its span joined is dropped from the joiners as well.
    added_.erase(std::remove_if(added_.begin(), added_.end(),
                                [&](std::uint32_t slot) { return removedFlag_[slot] != 0; }),
                 added_.end());
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(),
                                [&](const Span& s) { return removedFlag_[s.slot] != 0; }),
                 spans_.end());
    for (std::uint32_t slot : removed_) removedFlag_[slot] = 0;
    removed_.clear();
  }
  for (std::uint32_t slot : added_) spans_.push_back({0, 0, slot, 0});
  added_.clear();

  triggerCount_ = 0;
  for (Span& s : spans_) {
    const SpanSource& src = sources[s.slot];
    s.minKey = src.minKey;
    s.maxKey = src.maxKey;
    s.info = src.info;
    const std::uint32_t both = SpanInfo::TakesPart | SpanInfo::Trigger;
    triggerCount_ += (s.info & both) == both ? 1 : 0;
  }
  sortSpans();
}

void Broadphase::sortSpans() {
  // Insertion sort: between two steps colliders move little, so few spans pass each other
  // and the sort is one pass. When the order is far off (the first step, a scene load, many
  // colliders teleported) the move count passes a budget and a full sort takes over, so the
  // worst case stays n log n.
  const std::size_t n = spans_.size();
  const std::size_t budget = 4 * n + 1024;
  std::size_t moves = 0;
  lastSortFull_ = false;
  for (std::size_t i = 1; i < n; ++i) {
    if (!before(spans_[i], spans_[i - 1])) continue;
    const Span x = spans_[i];
    std::size_t j = i;
    do {
      spans_[j] = spans_[j - 1];
      --j;
      ++moves;
    } while (j > 0 && before(x, spans_[j - 1]));
    spans_[j] = x;
    if (moves > budget) {
      std::sort(spans_.begin(), spans_.end(), before);
      lastSortFull_ = true;
      break;
    }
  }
  lastSortMoves_ = moves;
}

}  // namespace sr
