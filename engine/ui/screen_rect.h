#pragma once
// An axis-aligned rectangle in screen pixels: (0, 0) at the top left, y downwards, so top is
// the smaller y. UI layout produces them, hit tests and renderers read them.

#include "engine/math/vec.h"

namespace sr {

struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }
  Vec2 center() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
  bool empty() const { return right <= left || bottom <= top; }
  // Edges count as inside on the left and top only, so two touching rectangles never both
  // contain a point.
  bool contains(Vec2 p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace sr
