#pragma once
// Shape2D: one 2D collider placed in its plane for one step: a circle, or a box turned by
// its object's rotation about z. The 2D trigger world's narrow test works on this form only.

#include "engine/math/vec.h"

#include <cstdint>

namespace sr {

class Collider2D;

enum class Shape2DKind : std::uint8_t { Circle, Box };

struct Shape2D {
  Vec2 centre;
  Vec2 axisX{1, 0};  // unit; the box's own x axis (y is axisX turned a quarter anticlockwise)
  Vec2 half;         // box: half size along its axes
  float radius = 0;  // circle
  Shape2DKind kind = Shape2DKind::Circle;

  // Bounds along x and y: [minX, maxX] x [minY, maxY].
  float minX() const;
  float maxX() const;
  float minY() const;
  float maxY() const;
};

// Places `collider` by its object's world x, y, its rotation about z and its scale: a box's
// size scales per axis, a circle's radius by the larger of the x and y scales.
Shape2D placeShape2D(const Collider2D& collider);

// Whether the two shapes overlap or touch.
bool shapes2DOverlap(const Shape2D& a, const Shape2D& b);

}  // namespace sr
