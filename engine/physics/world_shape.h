#pragma once
// WorldShape: one collider's shape placed in the world for one step or one query. Every
// shape is a convex core grown by a radius: a box (core = the box, radius 0), a sphere (core
// = its centre) or a capsule (core = the segment between its two cap centres). Narrow tests
// and the sphere sweep work on this form only, so they never read objects or components.
//
// The physics world places every taking-part collider once per step (placeShape); queries
// place the colliders they look at when they are called.

#include "engine/math/vec.h"
#include "engine/physics/aabb.h"

#include <cstdint>

namespace sr {

class Collider;

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct WorldShape {
  Vec3 centre;
  // Unit world axes of the core. A capsule's segment runs along axes[0].
  Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  // Half extents of the core along each axis, in metres (scale included). Box: its half
  // size; capsule: (half segment length, 0, 0); sphere: zero.
  Vec3 half;
  float radius = 0;  // metres; 0 for boxes
  ShapeKind kind = ShapeKind::Box;
  // A box whose axes are the world axes (up to order and sign): its bounds are the box
  // itself, so box-box tests between such boxes are exact interval tests.
  bool axisAligned = true;

  // The world bounds of the shape: centre - extent() to centre + extent().
  Aabb bounds() const;
  Vec3 extent() const;
  // The point of the core farthest along `direction` (not including the radius).
  Vec3 coreSupport(Vec3 direction) const;
  // The point of the shape (core grown by radius) nearest to `point`; `point` itself when it
  // lies inside.
  Vec3 closestPoint(Vec3 point) const;
};

// Places `collider` by its object's world transform, scale included: box sizes scale per
// axis; a sphere's radius scales by the largest axis scale; a capsule's height by its axis
// scale and its radius by the larger of the two others (the height never drops below the
// two caps). Negative scales count by their size.
WorldShape placeShape(const Collider& collider);

}  // namespace sr
