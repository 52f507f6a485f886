#pragma once
// ColorGradient: colour keys along 0..1, evaluated by blending the two keys around a point
// (held beyond the first and the last key; white without keys). The HUD's health colours and
// the encounter timer's colour are one: red when empty, green when full.
//
// Scene fields: {"colorKeys": [{"time": 0, "color": "#e03020"}, {"time": 1, "color": "#30c040"}]}
// Keys are kept in the order given; a file with keys out of time order is refused.

#include "engine/core/struct_codec.h"
#include "engine/math/vec.h"

#include <string>
#include <vector>

namespace sr {

struct GradientColorKey {
  float time = 0;  // 0..1 along the gradient
  Color color = Color::white();

  static void reflect(StructBuilder<GradientColorKey>& s) {
    s.required("time", &GradientColorKey::time).required("color", &GradientColorKey::color);
  }
};

struct ColorGradient {
  std::vector<GradientColorKey> colorKeys;

  // The colour at `t` (clamped to 0..1).
  Color evaluate(float t) const {
    if (colorKeys.empty()) return Color::white();
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    if (t <= colorKeys.front().time) return colorKeys.front().color;
    for (std::size_t i = 1; i < colorKeys.size(); ++i) {
      const GradientColorKey& a = colorKeys[i - 1];
      const GradientColorKey& b = colorKeys[i];
      if (t > b.time) continue;
      const float span = b.time - a.time;
      const float f = span > 0 ? (t - a.time) / span : 1.0f;
      return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
              a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
    return colorKeys.back().color;
  }

  void onAfterFieldsRead(FieldCheck& check) {
    for (std::size_t i = 1; i < colorKeys.size(); ++i)
      if (colorKeys[i].time < colorKeys[i - 1].time)
        check.refuseField("colorKeys", "keys must go forward in time (key " + std::to_string(i) + " is earlier than key " +
                                           std::to_string(i - 1) + ")");
  }

  static void reflect(StructBuilder<ColorGradient>& s) { s.field("colorKeys", &ColorGradient::colorKeys); }
};

}  // namespace sr
