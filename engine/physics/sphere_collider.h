#pragma once
// SphereCollider: a ball of `radius` metres around `center`. The object's largest axis
// scale scales the radius, so a squashed object still has a round collider.
// Scene files: {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}.

#include "engine/physics/collider.h"

namespace sr {

class SphereCollider : public Collider {
 public:
  static constexpr const char* TypeName = "SphereCollider";
  static void reflect(TypeBuilder<SphereCollider>& t) {
    reflectCommon(t);
    t.field("radius", &SphereCollider::radius);
  }

  SphereCollider() : Collider(ShapeKind::Sphere) {}

  float radius = 0.5f;  // metres
};

}  // namespace sr
