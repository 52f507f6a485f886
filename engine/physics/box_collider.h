#pragma once
// BoxCollider: a box of `size` metres (before the object's scale) around `center`, turned
// with its object. Scene files: {"type": "BoxCollider", "center": [0, 1, 0],
// "size": [1, 2, 1], "isTrigger": true}.

#include "engine/physics/collider.h"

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

}  // namespace sr
