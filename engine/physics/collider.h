#pragma once
// Collider: the base of the box, sphere and capsule colliders, the shapes that take part in
// trigger detection and in the sphere sweep. A collider is a component; its shape is placed
// by its object's world transform, scale included.
//
// Who calls what:
//   - scene files and code set the fields (center, isTrigger, layer, and each shape's own);
//   - the physics world places every collider that takes part once a frame, in the physics
//     stage (after animation, before the after-update hooks), tests the whole move it made
//     since the last step, and reports trigger contacts to the components of both objects
//     (Component::onTriggerEnter / onTriggerExit; PhysicsWorld has the rules);
//   - setEnabled(false) switches a collider off; a collider that is off, on a hidden object,
//     or on an object being destroyed takes part in nothing, and its contacts end.
//
// A collider joins the physics world when it is created (its object first active in the
// running world) and leaves it when it is destroyed.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/layer_field_codecs.h"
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
  // A trigger reports contacts with every collider it meets whose layer it sees; two
  // colliders that are both not triggers report nothing to each other.
  bool isTrigger = false;
  // The collider's layer; Layer::OfObject (the default, null in files) uses its object's.
  Layer layer;

  ShapeKind shapeKind() const { return kind_; }
  // The layer the collider is on now (0..31).
  int layerIndex() const { return layer.index >= 0 ? layer.index : object().layer() & 31; }
  // Enabled, on an object that is active in the running world and not being destroyed.
  bool takesPart() const {
    const Object& o = object();
    return enabled() && o.activeInHierarchy() && !o.destroyPending();
  }
  // The shape where the collider stands now (computed on each call).
  WorldShape worldShape() const { return placeShape(*this); }
  Aabb bounds() const { return worldShape().bounds(); }

  // The object was put somewhere rather than moved there: the next physics step tests this
  // collider where it stands, not along the way from where it stood (a recycled object
  // jumping ahead must not touch what lies between). Moves are tested along their path
  // otherwise.
  void teleported();

  void onCreate() override;
  void onDestroy() override;

 protected:
  explicit Collider(ShapeKind kind) : kind_(kind) {}

  // The fields every collider shares, for the shapes' reflect().
  template <class T>
  static void reflectCommon(TypeBuilder<T>& t) {
    t.field("center", static_cast<Vec3 T::*>(&Collider::center))
        .field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .field("layer", static_cast<Layer T::*>(&Collider::layer));
  }

 private:
  friend class PhysicsWorld;
  ShapeKind kind_;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::uint32_t proxy_ = 0;          // the physics world's slot for this collider
};

}  // namespace sr
