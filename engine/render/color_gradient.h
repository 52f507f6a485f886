#pragma once
// ColorGradient: colours placed along a parameter from 0 to 1. Evaluated at a point it
// blends the two keys around it (holding the end keys' colours beyond them); read as its
// list of keys it is an indexed palette (the game's theming takes key i for level step i).
// A field of any component or struct:
//
//   "buildingColors": {"keys": [{"color": "#e9c9a3", "time": 0}, {"color": "#9fb7cf", "time": 0.5}]}
//
// A key's time must lie in 0..1 and the keys must be in order of time; a file that breaks
// either is refused with the file, the object and the field.

#include "engine/core/struct_codec.h"
#include "engine/math/vec.h"

#include <vector>

namespace sr {

struct GradientKey {
  Color color;
  float time = 0;  // 0..1

  static void reflect(StructBuilder<GradientKey>& s) {
    s.required("color", &GradientKey::color).field("time", &GradientKey::time);
  }
};

struct ColorGradient {
  std::vector<GradientKey> keys;  // in order of time

  static void reflect(StructBuilder<ColorGradient>& s) { s.field("keys", &ColorGradient::keys); }

  int keyCount() const { return static_cast<int>(keys.size()); }
  // The colour of key `index`, all four components (0 <= index < keyCount()).
  Color keyColor(int index) const { return keys.at(static_cast<std::size_t>(index)).color; }
  // The blend at `t` (clamped to 0..1); white without keys.
  Color evaluate(float t) const;

  void onAfterFieldsRead(FieldCheck& check) const;
};

}  // namespace sr
