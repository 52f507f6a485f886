#pragma once
// Where text sits in its box, for screen texts (the box is the UiRect) and world texts (the
// box is a point, the object's origin).

#include "engine/core/field_codec.h"
#include "engine/math/vec.h"

#include <array>

namespace sr {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<const char*, 9> names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                    "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};

// The point of the box the text is aligned to, as fractions: x 0 left, 0.5 centre, 1 right;
// y 0 top, 0.5 middle, 1 bottom.
constexpr Vec2 alignmentPoint(TextAlignment a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace sr
