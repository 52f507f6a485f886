#pragma once
// CircleCollider2D: a circle of `radius` (before the larger of the x and y scales) around
// `offset`. Scene files: {"type": "CircleCollider2D", "radius": 40, "isTrigger": true}.

#include "engine/physics/collider_2d.h"

namespace sr {

class CircleCollider2D : public Collider2D {
 public:
  static constexpr const char* TypeName = "CircleCollider2D";
  static void reflect(TypeBuilder<CircleCollider2D>& t) {
    reflectCommon(t);
    t.field("radius", &CircleCollider2D::radius);
  }

  CircleCollider2D() : Collider2D(Shape2DKind::Circle) {}

  float radius = 0.5f;
};

}  // namespace sr
