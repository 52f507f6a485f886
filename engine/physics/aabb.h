#pragma once
// Aabb: an axis-aligned box in world space, in metres. The broadphase keeps one per collider
// (the bounds of the frame's whole move) and every narrow test starts by comparing them.
// Header only.

#include "engine/math/vec.h"

#include <algorithm>

namespace sr {

struct Aabb {
  Vec3 min, max;

  // Closed intervals: boxes that only touch count as overlapping.
  constexpr bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  constexpr bool overlapsXY(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  // This box and the same box moved by `offset`, together.
  Aabb unionWithMoved(Vec3 offset) const {
    Vec3 lo = min + offset, hi = max + offset;
    return {{std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)},
            {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)}};
  }
  constexpr Vec3 centre() const { return (min + max) * 0.5f; }
};

}  // namespace sr
