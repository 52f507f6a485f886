#include "engine/physics/sphere_cast.h"

#include "engine/physics/convex_overlap.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// The point of the shape's core nearest to `p` (the core only: the radius is added by the
// caller).
Vec3 nearestCorePoint(const WorldShape& s, Vec3 p) {
  WorldShape core = s;
  core.radius = 0;
  return core.closestPoint(p);
}

}  // namespace

bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, const WorldShape& shape,
                SphereCastContact& out) {
  const float reach = std::max(radius, 0.0f) + shape.radius;
  // Whether it touches at all: the sphere swept over the whole line against the shape.
  WorldShape ball;
  ball.kind = ShapeKind::Sphere;
  ball.centre = origin + direction * maxDistance;
  ball.radius = std::max(radius, 0.0f);
  ball.half = {};
  ball.axisAligned = false;
  if (!convexOverlap(ball, direction * maxDistance, shape)) return false;

  // Where: conservative advancement. The centre moves one metre per metre of the line, so
  // its distance to the convex core falls by at most that much, and stepping by the gap
  // never passes the first touch. Head-on approaches finish in one or two steps; grazing
  // ones creep, and the iteration cap then gives the last distance known to be clear.
  constexpr float Tolerance = 1e-4f;
  constexpr int MaxSteps = 64;
  float t = 0;
  Vec3 centre = origin, core = nearestCorePoint(shape, origin);
  for (int i = 0; i < MaxSteps; ++i) {
    const float gap = (centre - core).length() - reach;
    if (gap <= Tolerance) break;
    t = std::min(t + gap, maxDistance);
    centre = origin + direction * t;
    core = nearestCorePoint(shape, centre);
    if (t >= maxDistance) break;
  }

  const Vec3 out1 = centre - core;
  const float length = out1.length();
  out.distance = t;
  if (length > 1e-6f) {
    out.normal = out1 / length;
    out.point = core + out.normal * std::min(shape.radius, length);
  } else {
    // The centre lies in the core itself: no side is nearer than another.
    out.normal = -direction;
    out.point = centre;
  }
  return true;
}

}  // namespace sr
