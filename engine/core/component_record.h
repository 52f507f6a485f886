#pragma once
// ComponentRecord: what the world keeps of a component beside it, the fields no per-frame
// hook reads: its type, its creation order, its places in the world's per-frame lists and
// its count of routines and scheduled calls. A component holds only the index of its record
// (component.h), so that a component with a few bytes of its own fields takes half a cache
// line, and a frame's walk over such components reads two to a line.

#include <cstdint>

namespace sr {

struct TypeInfo;

struct ComponentRecord {
  static constexpr std::uint32_t NotListed = static_cast<std::uint32_t>(-1);

  const TypeInfo* type = nullptr;
  std::uint64_t createdOrder = 0;  // the order of the per-frame lists
  // Places in the world's lists of components running update and afterUpdate.
  std::uint32_t updatePlace = NotListed;
  std::uint32_t afterUpdatePlace = NotListed;
  int routineCount = 0;  // routines and scheduled calls, to skip the stop scans when none
};

}  // namespace sr
