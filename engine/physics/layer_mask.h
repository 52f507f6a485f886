#pragma once
// LayerMask: a set of collision layers (0..31) as one bit each. Queries take one (the sphere
// sweep's layers), the layer matrix is a row of them per layer, and components keep them as
// fields that scene files set (layer_field_codecs.h). Header only.

#include <cstdint>

namespace sr {

inline constexpr int LayerCount = 32;

struct LayerMask {
  std::uint32_t bits = 0xFFFFFFFFu;

  static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask none() { return {0}; }
  // The mask of one layer; a layer outside 0..31 gives the empty mask.
  static constexpr LayerMask of(int layer) {
    return {layer >= 0 && layer < LayerCount ? 1u << layer : 0u};
  }

  constexpr bool contains(int layer) const {
    return layer >= 0 && layer < LayerCount && ((bits >> layer) & 1u) != 0;
  }
  constexpr LayerMask with(int layer) const { return {bits | of(layer).bits}; }
  constexpr LayerMask without(int layer) const { return {bits & ~of(layer).bits}; }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Which layers see which: a pair of colliders takes part in trigger detection only when
// their layers see each other. Symmetric; every layer sees every layer until told otherwise.
class LayerMatrix {
 public:
  LayerMatrix() { reset(); }

  // Every layer sees every layer again.
  void reset() {
    for (LayerMask& row : rows_) row = LayerMask::all();
  }
  // Whether layers a and b see each other. Layers outside 0..31 see nothing.
  bool sees(int a, int b) const { return a >= 0 && a < LayerCount && rows_[a].contains(b); }
  // Sets whether a and b see each other (both directions).
  void setSees(int a, int b, bool see) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return;
    rows_[a] = see ? rows_[a].with(b) : rows_[a].without(b);
    rows_[b] = see ? rows_[b].with(a) : rows_[b].without(a);
  }
  // `layer` sees exactly the layers in `mask`; the other rows follow, so the matrix stays
  // symmetric ("the gate layer sees only the runners").
  void setSeenBy(int layer, LayerMask mask) {
    for (int other = 0; other < LayerCount; ++other) setSees(layer, other, mask.contains(other));
  }
  // The layers that `layer` sees.
  LayerMask row(int layer) const { return layer >= 0 && layer < LayerCount ? rows_[layer] : LayerMask::none(); }

 private:
  LayerMask rows_[LayerCount];
};

}  // namespace sr
