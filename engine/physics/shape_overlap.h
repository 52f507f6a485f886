#pragma once
// The narrow tests of trigger detection: does a pair of placed shapes overlap where they
// stand, and did they touch anywhere along the frame's move. Two world-aligned boxes (the
// common case on the track) are compared as intervals, exactly; every other pair goes
// through convexOverlap. Called by the physics step for each candidate pair.

#include "engine/physics/world_shape.h"

namespace sr {

// Whether `a` and `b` overlap or touch where they stand.
bool shapesOverlap(const WorldShape& a, const WorldShape& b);

// Whether `a` and `b` touched at some moment of a move during which `a` travelled by
// `moveA` and `b` by `moveB` in straight lines, ending where they stand now (turns during
// the move are taken at their end value).
bool shapesTouchedDuringMove(const WorldShape& a, Vec3 moveA, const WorldShape& b, Vec3 moveB);

// The same for two world-aligned boxes given by their bounds, which are the boxes
// themselves: the physics step's fast path, reading no more than the bounds.
bool boxesTouchedDuringMove(const Aabb& a, Vec3 moveA, const Aabb& b, Vec3 moveB);

}  // namespace sr
