#pragma once
// Overlap of two convex shapes given as a core plus a radius, by the distance between the
// cores (Gilbert-Johnson-Keerthi iteration on their Minkowski difference). The core of the
// first shape may be stretched along a segment, which turns the test into "did the first
// shape touch the second anywhere along this move". Used by the narrow tests of the physics
// step for every pair that is not two world-aligned boxes.

#include "engine/math/vec.h"
#include "engine/physics/world_shape.h"

namespace sr {

// Whether shape `a`, swept from its place back along `-sweep` (a's core becomes the hull of
// the core at its place and at place - sweep), and shape `b` touch or overlap. Touching is
// decided to within about 1e-5 of the shapes' size.
bool convexOverlap(const WorldShape& a, Vec3 sweep, const WorldShape& b);

}  // namespace sr
