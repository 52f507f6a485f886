#pragma once
// BoxCollider2D: a rectangle of `size` (full width and height, before scale) around
// `offset`, turned with its object about z. Scene files:
// {"type": "BoxCollider2D", "size": [200, 120], "isTrigger": true}.

#include "engine/physics/collider_2d.h"

namespace sr {

class BoxCollider2D : public Collider2D {
 public:
  static constexpr const char* TypeName = "BoxCollider2D";
  static void reflect(TypeBuilder<BoxCollider2D>& t) {
    reflectCommon(t);
    t.field("size", &BoxCollider2D::size);
  }

  BoxCollider2D() : Collider2D(Shape2DKind::Box) {}

  Vec2 size{1, 1};
};

}  // namespace sr
