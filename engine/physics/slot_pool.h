#pragma once
// SlotPool: the slot numbers of a physics world's colliders, shared by the 3D and the 2D
// world. A slot its collider left is retired, not free: the broadphase lists it until its next
// update, so it is handed out again only after release(), which the world calls right after
// that update.

#include <cstdint>
#include <vector>

namespace sr {

class SlotPool {
 public:
  // A free slot when there is one (`reused` true), else `nextNewSlot`, the world's slot count
  // (`reused` false: the world appends).
  std::uint32_t take(std::uint32_t nextNewSlot, bool& reused) {
    reused = !free_.empty();
    if (!reused) return nextNewSlot;
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  void retire(std::uint32_t slot) { retired_.push_back(slot); }
  bool anyRetired() const { return !retired_.empty(); }
  // Frees every retired slot, calling onRelease(slot) for each first.
  template <class OnRelease>
  void release(OnRelease&& onRelease) {
    for (std::uint32_t slot : retired_) {
      onRelease(slot);
      free_.push_back(slot);
    }
    retired_.clear();
  }

 private:
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> retired_;  // left since the last step
};

}  // namespace sr
