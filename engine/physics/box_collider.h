#pragma once
// BoxCollider: a box of `size` metres (before the object's scale) around `center`, turned
// with its object. Scene files: {"type": "BoxCollider", "center": [0, 1, 0],
// "size": [1, 2, 1], "isTrigger": true}.

#include "engine/physics/collider.h"

#include <cmath>

namespace sr {

class BoxCollider : public Collider {
 public:
  static constexpr const char* TypeName = "BoxCollider";
  static void reflect(TypeBuilder<BoxCollider>& t) {
    reflectCommon(t);
    t.field("size", &BoxCollider::size);
  }

  BoxCollider() : Collider(ShapeKind::Box) {}

  Vec3 size = Vec3::one();  // full edge lengths, metres
};

// The physics step's short way for the most common collider on the track, a box on an
// object that is not turned: its centre and the half size of its bounds, the same values
// placeShape and WorldShape::extent() give, without building the whole shape. Returns
// false, filling nothing, for any other collider. Inline: the step calls it for every
// collider in every frame.
inline bool placeUnturnedBox(const Collider& collider, Vec3& centre, Vec3& extent) {
  if (collider.shapeKind() != ShapeKind::Box) return false;
  const Object& o = collider.object();
  const Quat rotation = o.rotation();
  if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) return false;
  const Vec3 lossy = o.lossyScale();
  const auto& box = static_cast<const BoxCollider&>(collider);
  auto absolute = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  centre = o.position() + scaled(lossy, collider.center);
  extent = scaled(absolute(lossy), absolute(box.size)) * 0.5f;
  return true;
}

}  // namespace sr
