#pragma once
// The one seedable random source of a run. A seed reproduces every draw, so a headless run is
// a function of its inputs and its seed. Any stage may draw; draws are cheap (no allocation).

#include "engine/math/vec.h"

#include <cstdint>

namespace sr {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive). Returns minInclusive when the range is
  // empty (max <= min).
  int range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive]; both ends can be returned.
  float range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float value();
  // Uniform point inside the unit circle (length <= 1).
  Vec2 insideUnitCircle();
  // Uniform point on the unit sphere (length 1).
  Vec3 onUnitSphere();

 private:
  std::uint64_t next();
  std::uint64_t state_[4] = {};
};

}  // namespace sr
