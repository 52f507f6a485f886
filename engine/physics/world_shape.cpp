/*
 * Turns a collider and its object's transform into a WorldShape, then answers geometric questions
 * from that value alone. placeShape reads the object once; the other methods work from centre,
 * axes, half and radius, so a later move of the object shows only after placing again. Each of
 * them handles the core first and the radius last, which lets one formula serve all three kinds.
 */
#include "engine/physics/world_shape.h"

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// An axis within this of a world axis is taken as that axis; rotations read back from Euler
// angles in scene files land on right angles only to about 1e-7.
constexpr float AxisSnap = 1e-6f;

// The largest component picks the candidate axis and its sign is kept: (1e-7, -1, 0) becomes (0,
// -1, 0). On false the vector is left untouched.
bool snapToWorldAxis(Vec3& axis) {
  Vec3 a = absolute(axis);
  auto snap = [&](float& main, float& o1, float& o2, float am, float a1, float a2) {
    if (a1 > AxisSnap || a2 > AxisSnap || std::fabs(am - 1) > AxisSnap) return false;
    main = main > 0 ? 1.0f : -1.0f;
    o1 = 0;
    o2 = 0;
    return true;
  };
  if (a.x >= a.y && a.x >= a.z) return snap(axis.x, axis.y, axis.z, a.x, a.y, a.z);
  if (a.y >= a.z) return snap(axis.y, axis.x, axis.z, a.y, a.x, a.z);
  return snap(axis.z, axis.x, axis.y, a.z, a.x, a.y);
}

}  // namespace

Vec3 WorldShape::extent() const {
  // Sums how far each half edge reaches along each world axis. A box with half (1, 1, 1) turned 45
  // degrees about z reaches 0.707 + 0.707 = 1.414 in x.
  Vec3 extent = absolute(axes[0]) * half.x + absolute(axes[1]) * half.y + absolute(axes[2]) * half.z;
  extent += Vec3{radius, radius, radius};
  return extent;
}

Aabb WorldShape::bounds() const {
  const Vec3 e = extent();
  return {centre - e, centre + e};
}

Vec3 WorldShape::coreSupport(Vec3 d) const {
  Vec3 p = centre;
  // Only the sign of each dot product counts, so d need not be unit length; a tie at zero takes
  // the positive side.
  if (half.x > 0) p += axes[0] * (dot(d, axes[0]) >= 0 ? half.x : -half.x);
  if (half.y > 0) p += axes[1] * (dot(d, axes[1]) >= 0 ? half.y : -half.y);
  if (half.z > 0) p += axes[2] * (dot(d, axes[2]) >= 0 ? half.z : -half.z);
  return p;
}

Vec3 WorldShape::closestPoint(Vec3 point) const {
  // The nearest core point: clamp the offset along each axis of the core.
  Vec3 offset = point - centre;
  Vec3 core = centre;
  const float h[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i)
    if (h[i] > 0) core += axes[i] * std::clamp(dot(offset, axes[i]), -h[i], h[i]);
  if (radius <= 0) return core;
  Vec3 out = point - core;
  float length = out.length();
  if (length <= radius) return point;
  // Here length > radius > 0, so the division is defined. With radius 2 and a point 5 from the
  // core, the factor 0.4 lands 2 away.
  return core + out * (radius / length);
}

WorldShape placeShape(const Collider& collider) {
  const Object& o = collider.object();
  const Vec3 position = o.position();
  const Quat rotation = o.rotation();
  const Vec3 scale = absolute(o.lossyScale());

  WorldShape s;
  s.kind = collider.shapeKind();
  // The identity is by far the most common rotation on the track; it keeps every value exact.
  const bool unturned = rotation.x == 0 && rotation.y == 0 && rotation.z == 0;
  // The signed scale is used here, unlike for sizes: a centre at x = 1 under scale -2 moves to -2.
  const Vec3 offset = scaled(o.lossyScale(), collider.center);
  s.centre = position + (unturned ? offset : rotation * offset);
  if (!unturned) {
    s.axes[0] = rotation * Vec3::right();
    s.axes[1] = rotation * Vec3::up();
    s.axes[2] = rotation * Vec3::forward();
  }

  switch (s.kind) {
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      s.half = scaled(scale, absolute(box.size)) * 0.5f;
      s.axisAligned = unturned;
      if (!unturned) {
        Vec3 snapped[3] = {s.axes[0], s.axes[1], s.axes[2]};
        // Works on copies and commits only when all three snap, so the box never mixes snapped and
        // unsnapped axes.
        if (snapToWorldAxis(snapped[0]) && snapToWorldAxis(snapped[1]) && snapToWorldAxis(snapped[2])) {
          for (int i = 0; i < 3; ++i) s.axes[i] = snapped[i];
          s.axisAligned = true;
        }
      }
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      s.radius = std::fabs(sphere.radius) * std::max({scale.x, scale.y, scale.z});
      s.half = {};
      s.axisAligned = false;
      break;
    }
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      float along = 0, across = 0;
      Vec3 axis;
      switch (capsule.axis) {
        case CapsuleAxis::X: along = scale.x; across = std::max(scale.y, scale.z); axis = s.axes[0]; break;
        case CapsuleAxis::Y: along = scale.y; across = std::max(scale.x, scale.z); axis = s.axes[1]; break;
        case CapsuleAxis::Z: along = scale.z; across = std::max(scale.x, scale.y); axis = s.axes[2]; break;
      }
      s.radius = std::fabs(capsule.radius) * across;
      // Height 2, radius 0.5 and scale 3 along give 3 - 0.5 = 2.5. A height shorter than the caps
      // gives 0, which leaves a sphere.
      const float halfSegment = std::max(0.0f, std::fabs(capsule.height) * along * 0.5f - s.radius);
      // The segment runs along axes[0]; the other two axes carry no extent.
      s.axes[0] = axis;
      // These need not be perpendicular to axes[0]: their zero half extents keep them out of every
      // sum.
      s.axes[1] = Vec3::up();
      s.axes[2] = Vec3::forward();
      s.half = {halfSegment, 0, 0};
      s.axisAligned = false;
      break;
    }
  }
  return s;
}

}  // namespace sr
