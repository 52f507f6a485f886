#pragma once
// Broadphase: sort-and-sweep along one axis (z, the track axis, for the 3D world; x for the
// 2D world). Each collider is a span [minKey, maxKey] of its bounds for the whole frame's
// move; the spans stay sorted by minKey between steps, so the insertion sort of a step only
// moves the few spans that passed each other. The sweep then visits each pair that overlaps
// on the axis and may report a trigger contact: at least one of the two is a trigger and
// their layers see each other. Pairs of two non-triggers are never visited, so a crowd of
// runners that overlap each other costs nothing beyond its own spans.
//
// Called by the physics step (update, then forEachPair); nothing here allocates once the
// vectors have grown to the scene's size.

#include "engine/physics/layer_mask.h"

#include <cstdint>
#include <vector>

namespace sr {

// What the broadphase reads of one proxy at each update, indexed by proxy slot.
struct SpanSource {
  float minKey = 0, maxKey = 0;
  std::uint32_t info = 0;  // SpanInfo bits, and the layer in the low bits
};

namespace SpanInfo {
inline constexpr std::uint32_t TakesPart = 1u << 31;
inline constexpr std::uint32_t Trigger = 1u << 30;
inline constexpr std::uint32_t LayerBits = 31u;
inline constexpr std::uint32_t make(bool takesPart, bool trigger, int layer) {
  return (takesPart ? TakesPart : 0u) | (trigger ? Trigger : 0u) | (static_cast<std::uint32_t>(layer) & LayerBits);
}
}  // namespace SpanInfo

class Broadphase {
 public:
  // A new proxy: its span joins at the next update, read from its source.
  void add(std::uint32_t slot);
  // The proxy's span leaves at the next update; its slot must not be added again before.
  void remove(std::uint32_t slot);
  // Reads every span's keys and info from `sources` (indexed by slot) and restores the order.
  void update(const std::vector<SpanSource>& sources);

  // Calls onPair(slotA, slotB) once for every pair of taking-part spans that overlap on the
  // axis (closed intervals), of which at least one is a trigger, on layers that see each
  // other. Pairs come in sweep order, which depends only on the spans' keys and slots.
  template <class OnPair>
  void forEachPair(const LayerMatrix& layers, OnPair&& onPair);

  std::size_t spanCount() const { return spans_.size(); }
  // Element moves of the last update's sort, and whether it gave up and sorted afresh
  // (benchmarks and tests read these).
  std::size_t lastSortMoveCount() const { return lastSortMoves_; }
  bool lastSortWasFull() const { return lastSortFull_; }

 private:
  struct Span {  // 16 bytes: the sweep walks these in order
    float minKey, maxKey;
    std::uint32_t slot;
    std::uint32_t info;
  };
  struct Open {  // a span the sweep has passed whose end it has not yet passed
    float maxKey;
    std::uint32_t slot;
    std::uint32_t info;
  };
  static bool before(const Span& a, const Span& b) {
    return a.minKey < b.minKey || (a.minKey == b.minKey && a.slot < b.slot);
  }
  void sortSpans();

  std::vector<Span> spans_;  // sorted by (minKey, slot) after each update
  std::vector<std::uint32_t> added_;
  std::vector<std::uint32_t> removed_;
  std::vector<std::uint8_t> removedFlag_;  // by slot, scratch for update
  std::vector<Open> openTriggers_, openSolids_;
  std::size_t triggerCount_ = 0;  // taking-part triggers at the last update
  std::size_t lastSortMoves_ = 0;
  bool lastSortFull_ = false;
};

template <class OnPair>
void Broadphase::forEachPair(const LayerMatrix& layers, OnPair&& onPair) {
  openTriggers_.clear();
  openSolids_.clear();
  if (triggerCount_ == 0) return;
  auto layerOf = [](std::uint32_t info) { return static_cast<int>(info & SpanInfo::LayerBits); };
  // Visits the open spans that still reach `s`, dropping those that end before it.
  auto visit = [&](std::vector<Open>& open, const Span& s) {
    const int layer = layerOf(s.info);
    for (std::size_t i = 0; i < open.size();) {
      const Open& o = open[i];
      if (o.maxKey < s.minKey) {
        open[i] = open.back();
        open.pop_back();
        continue;
      }
      if (layers.sees(layer, layerOf(o.info))) onPair(o.slot, s.slot);
      ++i;
    }
  };
  for (const Span& s : spans_) {
    if ((s.info & SpanInfo::TakesPart) == 0) continue;
    if (s.info & SpanInfo::Trigger) {
      visit(openSolids_, s);
      visit(openTriggers_, s);
      openTriggers_.push_back({s.maxKey, s.slot, s.info});
    } else {
      visit(openTriggers_, s);
      openSolids_.push_back({s.maxKey, s.slot, s.info});
    }
  }
}

}  // namespace sr
