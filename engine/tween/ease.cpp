/*
 * Computes how far along its way a tween is from its curve and its linear progress, keeping no
 * state.
 */
#include "engine/tween/ease.h"

#include "engine/math/scalar.h"
#include "engine/math/trig.h"

#include <cmath>

namespace sr {

float easeValue(Ease ease, float t) {
  t = clamp01(t);
  // The ends are exact for every curve, so a finished tween lands on its target value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float halfPi = Pi * 0.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - trig::cos(t * halfPi);
    case Ease::OutSine: return trig::sin(t * halfPi);
    case Ease::InOutSine: return 0.5f * (1 - trig::cos(t * Pi));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
  }
  // Reached only for a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace sr
