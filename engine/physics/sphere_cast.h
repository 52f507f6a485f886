#pragma once
// The narrow test of the sphere sweep: where a sphere moving along a line first touches one
// placed shape. Called by PhysicsWorld::sphereSweepAll for each collider it looks at.

#include "engine/physics/world_shape.h"

namespace sr {

struct SphereCastContact {
  float distance = 0;  // metres along the line; 0 when touching at the start
  Vec3 point;          // the shape's point touched first
  Vec3 normal;         // unit, from that point towards the sphere's centre
};

// Whether a sphere of `radius` metres whose centre moves from `origin` along the unit
// vector `direction` for `maxDistance` metres touches `shape`; fills `out` when it does.
// Touching is decided to about 1e-5 of the sizes involved, the distance to about 1e-4 m.
bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const WorldShape& shape,
                SphereCastContact& out);

}  // namespace sr
