#pragma once
// CapsuleCollider: a cylinder with half-ball caps, `height` metres from end to end along
// `axis` of its object, `radius` metres thick, around `center`. A height below two radii
// gives a ball. Scene files: {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4,
// "height": 2, "axis": "Y"}.

#include "engine/physics/collider.h"

namespace sr {

enum class CapsuleAxis : std::uint8_t { X, Y, Z };

template <>
struct EnumNames<CapsuleAxis> {
  static constexpr std::array<const char*, 3> names{"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* TypeName = "CapsuleCollider";
  static void reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectCommon(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("axis", &CapsuleCollider::axis);
  }

  CapsuleCollider() : Collider(ShapeKind::Capsule) {}

  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres, caps included
  CapsuleAxis axis = CapsuleAxis::Y;
};

}  // namespace sr
