/*
 * Places 2D colliders in world space as circles or turned boxes and decides whether two of them
 * overlap. placeShape2D reads the object's position, rotation and scale once and stores the result
 * in a Shape2D; the bounds and overlap tests use that struct alone, so it must be placed again
 * after the object moves. The pair test picks a circle, mixed or box routine by kind, and exact
 * touching counts as overlap in all three.
 */
#include "engine/physics/shape_2d.h"

#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }

// The box's reach along `axis` from its centre.
float boxReach(const Shape2D& box, Vec2 axis) {
  // The axis must be unit length for this to be a distance. Half sizes {2, 1} turned 45 degrees
  // reach 2 * 0.707 + 1 * 0.707 = 2.12 along x.
  return box.half.x * std::fabs(dot2(box.axisX, axis)) + box.half.y * std::fabs(dot2(perpendicular(box.axisX), axis));
}

float extentX(const Shape2D& s) {
  return s.kind == Shape2DKind::Circle ? s.radius : boxReach(s, {1, 0});
}
float extentY(const Shape2D& s) {
  return s.kind == Shape2DKind::Circle ? s.radius : boxReach(s, {0, 1});
}

bool circleTouchesBox(const Shape2D& circle, const Shape2D& box) {
  const Vec2 d = circle.centre - box.centre;
  const Vec2 ax = box.axisX, ay = perpendicular(box.axisX);
  // A circle's centre inside the box is not clamped, so the nearest point is that centre, the gap
  // is zero and the shapes touch.
  const float u = std::clamp(dot2(d, ax), -box.half.x, box.half.x);
  const float v = std::clamp(dot2(d, ay), -box.half.y, box.half.y);
  const Vec2 nearest = box.centre + ax * u + ay * v;
  const Vec2 gap = circle.centre - nearest;
  return dot2(gap, gap) <= circle.radius * circle.radius;
}

bool boxesTouch(const Shape2D& a, const Shape2D& b) {
  // Separating axes: the two axes of each box.
  const Vec2 d = b.centre - a.centre;
  const Vec2 axes[4] = {a.axisX, perpendicular(a.axisX), b.axisX, perpendicular(b.axisX)};
  for (Vec2 axis : axes)
    if (std::fabs(dot2(d, axis)) > boxReach(a, axis) + boxReach(b, axis)) return false;
  return true;
}

}  // namespace

float Shape2D::minX() const { return centre.x - extentX(*this); }
float Shape2D::maxX() const { return centre.x + extentX(*this); }
float Shape2D::minY() const { return centre.y - extentY(*this); }
float Shape2D::maxY() const { return centre.y + extentY(*this); }

Shape2D placeShape2D(const Collider2D& collider) {
  const Object& o = collider.object();
  const Vec3 position = o.position();
  const Vec3 scale = o.lossyScale();
  const Vec3 right = o.rotation() * Vec3::right();
  Shape2D s;
  // Turned only about z counts; a tilt out of the plane is seen from the front.
  const Vec2 flat{right.x, right.y};
  const float flatLength = flat.length();
  // When the object's right vector points along z, its flat part is too short to normalise, so
  // world x stands in.
  s.axisX = flatLength > 1e-6f ? flat * (1.0f / flatLength) : Vec2{1, 0};
  const Vec2 offset{collider.offset.x * scale.x, collider.offset.y * scale.y};
  s.centre = Vec2{position.x, position.y} + s.axisX * offset.x + perpendicular(s.axisX) * offset.y;
  s.kind = collider.shapeKind();
  if (s.kind == Shape2DKind::Circle) {
    const auto& circle = static_cast<const CircleCollider2D&>(collider);
    s.radius = std::fabs(circle.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  } else {
    const auto& box = static_cast<const BoxCollider2D&>(collider);
    // Absolute values keep the half sizes from going negative under a mirrored scale, as
    // std::clamp in circleTouchesBox needs its low bound no greater than its high one. The offset
    // above keeps its sign and does mirror.
    s.half = {std::fabs(box.size.x * scale.x) * 0.5f, std::fabs(box.size.y * scale.y) * 0.5f};
  }
  return s;
}

bool shapes2DOverlap(const Shape2D& a, const Shape2D& b) {
  if (a.kind == Shape2DKind::Circle && b.kind == Shape2DKind::Circle) {
    const Vec2 d = a.centre - b.centre;
    const float r = a.radius + b.radius;
    return dot2(d, d) <= r * r;
  }
  if (a.kind == Shape2DKind::Circle) return circleTouchesBox(a, b);
  if (b.kind == Shape2DKind::Circle) return circleTouchesBox(b, a);
  return boxesTouch(a, b);
}

}  // namespace sr
