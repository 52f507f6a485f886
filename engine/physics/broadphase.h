#pragma once
// Broadphase: sort-and-sweep along one axis (z, the track axis, for the 3D world; x for the
// 2D world). Each collider is a span [minKey, maxKey] of its bounds for the whole frame's
// move; the spans stay sorted by minKey between steps, so the insertion sort of a step only
// moves the few spans that passed each other. The sweep then visits each pair that overlaps
// on the axis and may report a trigger contact: at least one of the two is a trigger and
// their layers see each other. Pairs of two non-triggers are never visited, so a crowd of
// runners that overlap each other costs nothing beyond its own spans.
//
// The world writes each proxy's keys (its extent on the axis and its SpanInfo) and payload
// (the little its pair test reads: the 3D world's bounds and move) by slot, as it places its
// colliders in slot order, so those writes run through memory in order. The sweep's own
// array, in axis order, holds only the keys and the slot, 16 bytes a span: update() copies
// each span's keys from its slot (a read from an array of 12 bytes a proxy, small enough to
// stay in cache at 100,000 colliders) as its insertion sort passes it. Writing the keys into
// the sorted spans directly instead costs a cache miss per collider at that size: the slots
// of colliders in axis order lie anywhere.
//
// Called by the physics steps (write keys and payloads, update, then forEachPair); nothing
// here allocates once the vectors have grown to the scene's size. Header only (a template
// over the payload).

#include "engine/physics/layer_mask.h"
#include "engine/core/prefetch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sr {

namespace SpanInfo {
inline constexpr std::uint32_t TakesPart = 1u << 31;
inline constexpr std::uint32_t Trigger = 1u << 30;
inline constexpr std::uint32_t WorldFlag = 1u << 29;  // for the world's own use
inline constexpr std::uint32_t SecondWorldFlag = 1u << 28;  // the same; make() never sets it
inline constexpr std::uint32_t LayerBits = 31u;
inline constexpr std::uint32_t make(bool takesPart, bool trigger, int layer, bool worldFlag = false) {
  return (takesPart ? TakesPart : 0u) | (trigger ? Trigger : 0u) | (worldFlag ? WorldFlag : 0u) |
         (static_cast<std::uint32_t>(layer) & LayerBits);
}
}  // namespace SpanInfo

template <class Payload>
class Broadphase {
 public:
  // What the world writes of a proxy before each update.
  struct Keys {
    float minKey = 0, maxKey = 0;
    std::uint32_t info = 0;  // SpanInfo; 0 takes no part
  };
  // A proxy as the sweep sees it.
  struct Span {
    float minKey, maxKey;
    std::uint32_t slot;
    std::uint32_t info;
  };

  // A new proxy: it joins at once, taking no part until its keys are written, unsorted until
  // the next update. The slot must not be in use already.
  void add(std::uint32_t slot);
  // The proxy leaves at the next update and takes no part until then; the slot must not be
  // added again before that update.
  void remove(std::uint32_t slot);
  // The keys and payload of `slot`, for the world to write before the next update. The
  // references are valid until the next add.
  Keys& keys(std::uint32_t slot) { return keys_[slot]; }
  const Keys& keys(std::uint32_t slot) const { return keys_[slot]; }
  Payload& payload(std::uint32_t slot) { return payloads_[slot]; }
  const Payload& payload(std::uint32_t slot) const { return payloads_[slot]; }
  // Drops the removed proxies, takes in the keys written since and restores the order.
  void update();

  // Calls onPair(const Span& a, const Span& b) once for every pair of taking-part spans
  // that overlap on the axis (closed intervals), of which at least one is a trigger, on
  // layers that see each other. Pairs come in sweep order, which depends only on the spans'
  // keys and slots.
  template <class OnPair>
  void forEachPair(const LayerMatrix& layers, OnPair&& onPair);

  std::size_t spanCount() const { return spans_.size(); }
  // Element moves of the last update's sort, and whether it gave up and sorted afresh
  // (benchmarks and tests read these).
  std::size_t lastSortMoveCount() const { return lastSortMoves_; }
  bool lastSortWasFull() const { return lastSortFull_; }

 private:
  struct Open {  // a span the sweep has passed whose end it has not yet passed
    float maxKey;
    std::uint32_t span;  // index into spans_
  };
  static bool before(const Span& a, const Span& b) {
    return a.minKey < b.minKey || (a.minKey == b.minKey && a.slot < b.slot);
  }
  void takeKeys(Span& span) const {
    const Keys& k = keys_[span.slot];
    span.minKey = k.minKey;
    span.maxKey = k.maxKey;
    span.info = k.info;
  }
  void sortSpans();

  std::vector<Keys> keys_;             // by slot
  std::vector<Payload> payloads_;      // by slot
  std::vector<std::uint8_t> removed_;  // by slot: leaves at the next update
  std::vector<Span> spans_;            // sorted by (minKey, slot) after each update
  bool anyRemoved_ = false;
  std::vector<Open> openTriggers_, openSolids_;
  std::size_t triggerCount_ = 0;  // taking-part triggers at the last update
  std::size_t lastSortMoves_ = 0;
  bool lastSortFull_ = false;
};

template <class Payload>
void Broadphase<Payload>::add(std::uint32_t slot) {
  if (keys_.size() <= slot) {
    keys_.resize(slot + 1);
    payloads_.resize(slot + 1);
    removed_.resize(slot + 1, 0);
  }
  keys_[slot] = Keys{};
  payloads_[slot] = Payload{};
  spans_.push_back({0, 0, slot, 0});
}

template <class Payload>
void Broadphase<Payload>::remove(std::uint32_t slot) {
  keys_[slot].info = 0;
  removed_[slot] = 1;
  anyRemoved_ = true;
}

template <class Payload>
void Broadphase<Payload>::update() {
  if (anyRemoved_) {
    spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [&](const Span& s) { return removed_[s.slot] != 0; }),
                 spans_.end());
    std::fill(removed_.begin(), removed_.end(), std::uint8_t{0});
    anyRemoved_ = false;
  }
  sortSpans();
}

template <class Payload>
void Broadphase<Payload>::sortSpans() {
  // Insertion sort, taking each span's new keys as it comes to it: between two steps
  // colliders move little, so few spans pass each other and the sort is one pass. When the
  // order is far off (the first step, a scene load, many colliders teleported) the move
  // count passes a budget and a full sort takes over, so the worst case stays n log n. The
  // pass also counts the triggers taking part.
  const std::size_t n = spans_.size();
  const std::size_t budget = 4 * n + 1024;
  constexpr std::uint32_t both = SpanInfo::TakesPart | SpanInfo::Trigger;
  // Spans: the keys' reads are scattered over the slots, and on a busy machine a miss to
  // memory outlasts the work of a few dozen spans.
  constexpr std::size_t Ahead = 48;
  std::size_t moves = 0;
  std::size_t triggers = 0;
  lastSortFull_ = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + Ahead < n) {
      // Both ends: the keys of a slot may straddle two lines.
      const Keys* ahead = &keys_[spans_[i + Ahead].slot];
      prefetch(ahead);
      prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
    }
    takeKeys(spans_[i]);
    triggers += (spans_[i].info & both) == both ? 1 : 0;
    if (i == 0 || !before(spans_[i], spans_[i - 1])) continue;
    const Span x = spans_[i];
    std::size_t j = i;
    do {
      spans_[j] = spans_[j - 1];
      --j;
      ++moves;
    } while (j > 0 && before(x, spans_[j - 1]));
    spans_[j] = x;
    if (moves > budget) {
      for (std::size_t k = i + 1; k < n; ++k) takeKeys(spans_[k]);
      std::sort(spans_.begin(), spans_.end(), before);
      triggers = 0;
      for (const Span& s : spans_) triggers += (s.info & both) == both ? 1 : 0;
      lastSortFull_ = true;
      break;
    }
  }
  triggerCount_ = triggers;
  lastSortMoves_ = moves;
}
template <class Payload>
template <class OnPair>
void Broadphase<Payload>::forEachPair(const LayerMatrix& layers, OnPair&& onPair) {
  openTriggers_.clear();
  openSolids_.clear();
  if (triggerCount_ == 0) return;
  auto layerOf = [](std::uint32_t info) { return static_cast<int>(info & SpanInfo::LayerBits); };
  // Visits the open spans that still reach `s`, dropping those that end before it.
  auto visit = [&](std::vector<Open>& open, const Span& s) {
    const int layer = layerOf(s.info);
    for (std::size_t i = 0; i < open.size();) {
      const Open o = open[i];
      if (o.maxKey < s.minKey) {
        open[i] = open.back();
        open.pop_back();
        continue;
      }
      const Span& other = spans_[o.span];
      if (layers.sees(layer, layerOf(other.info))) onPair(other, s);
      ++i;
    }
  };
  const std::uint32_t n = static_cast<std::uint32_t>(spans_.size());
  for (std::uint32_t index = 0; index < n; ++index) {
    const Span& s = spans_[index];
    if ((s.info & SpanInfo::TakesPart) == 0) continue;
    if (s.info & SpanInfo::Trigger) {
      visit(openSolids_, s);
      visit(openTriggers_, s);
      openTriggers_.push_back({s.maxKey, index});
    } else {
      visit(openTriggers_, s);
      openSolids_.push_back({s.maxKey, index});
    }
  }
}

}  // namespace sr
