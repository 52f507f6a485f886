/*
 * Blends colour keys at a point with one forward scan, and checks after reading the range and
 * order of key times which that scan relies on.
 */
#include "engine/render/color_gradient.h"

#include <algorithm>
#include <string>

namespace sr {

Color ColorGradient::evaluate(float t) const {
  if (keys.empty()) return Color::white();
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    // The first key at or after t ends the scan. Keys at 0.2 and 0.6 with t = 0.3 give k = 0.25.
    // Where two keys share a time, that exact time takes the first one's colour and later points
    // blend from the second's.
    if (t > b.time) continue;
    const float span = b.time - a.time;
    const float k = span > 0 ? (t - a.time) / span : 1.0f;
    return {a.color.r + (b.color.r - a.color.r) * k, a.color.g + (b.color.g - a.color.g) * k,
            a.color.b + (b.color.b - a.color.b) * k, a.color.a + (b.color.a - a.color.a) * k};
  }
  return keys.back().color;
}

void ColorGradient::onAfterFieldsRead(FieldCheck& check) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const float t = keys[i].time;
    // Negated so that a NaN time is refused too.
    if (!(t >= 0 && t <= 1)) {
      check.refuseField("keys", "key " + std::to_string(i) + ": time " + std::to_string(t) + " is outside 0..1");
      return;
    }
    if (i > 0 && t < keys[i - 1].time) {
      check.refuseField("keys", "key " + std::to_string(i) + " comes before key " + std::to_string(i - 1) +
                                    " in time; keys go in order of time");
      return;
    }
  }
}

}  // namespace sr
