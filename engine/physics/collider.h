#pragma once
// Collider: the base of the box, sphere and capsule colliders, the shapes that take part in
// trigger detection and in queries. A collider is a component; its shape is placed by its
// object's world transform, scale included, and its layer is its object's layer.
//
// Who calls what:
//   - scene files and code set the fields (center, isTrigger, and each shape's own);
//   - the physics world places every collider that takes part once a frame, in the physics
//     stage, after all per-frame hooks, routines and scheduled calls, and reports trigger
//     contacts to the components of both objects (Component::onTriggerEnter / onTriggerExit);
//   - Component::setEnabled switches a collider off and on; a collider that is off, on a
//     hidden object, or on an object being destroyed takes part in nothing.
//
// A collider joins the physics world when it is created (its object first active in the
// running world) and leaves it when it is destroyed.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/world_shape.h"

#include <cstdint>

namespace sr {

class PhysicsWorld;

class Collider : public Component {
 public:
  static constexpr const char* TypeName = "Collider";

  ~Collider() override;

  // Centre of the shape in the object's local space, in metres before the object's scale.
  Vec3 center;
  // A trigger reports contacts with every collider it meets; two colliders that are both
  // not triggers report nothing to each other.
  bool isTrigger = false;

  ShapeKind shapeKind() const { return kind_; }
  // Enabled, on an object that is active in the running world and not being destroyed.
  bool takesPart() const;
  // The shape where the collider stands now (computed on each call).
  WorldShape worldShape() const { return placeShape(*this); }
  Aabb bounds() const { return worldShape().bounds(); }

  void onCreate() override;

 protected:
  explicit Collider(ShapeKind kind) : kind_(kind) {}

  // The fields every collider shares, for the shapes' reflect().
  template <class T>
  static void reflectCommon(TypeBuilder<T>& t) {
    t.field("center", static_cast<Vec3 T::*>(&Collider::center))
        .field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  }

 private:
  friend class PhysicsWorld;
  ShapeKind kind_;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::uint32_t proxy_ = 0;          // the physics world's slot for this collider
};

}  // namespace sr
