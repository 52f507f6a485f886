#pragma once
// Collider2D: the base of the 2D colliders (circles and boxes) of the screen-space trigger
// world, a world of its own beside the 3D one: 2D colliders never meet 3D ones. A 2D
// collider stands in the plane of its object's world x and y (for screen-space objects,
// pixels), turned by its object's rotation about z and scaled by its x and y scale.
//
// Once a frame, in the physics stage right after the 3D step, every pair in which at least
// one is a trigger and whose layers see each other (TriggerWorld2D::layers()) reports
// Component::onTriggerEnter2D(other) to the components of both objects when their overlap
// begins. There is no exit hook in 2D; an overlap that ends may begin again and report
// again. A collider that is off, on a hidden object or on one being destroyed takes part in
// nothing, and its overlaps end silently.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/layer_field_codecs.h"
#include "engine/physics/shape_2d.h"

#include <cstdint>

namespace sr {

class TriggerWorld2D;

class Collider2D : public Component {
 public:
  static constexpr const char* TypeName = "Collider2D";

  ~Collider2D() override;

  // Centre of the shape from the object's origin, in the object's own axes, before scale.
  Vec2 offset;
  bool isTrigger = false;
  // The collider's layer; Layer::OfObject (the default) uses its object's.
  Layer layer;

  Shape2DKind shapeKind() const { return kind_; }
  int layerIndex() const { return layer.index >= 0 ? layer.index : object().layer() & 31; }
  bool takesPart() const;
  Shape2D placedShape() const { return placeShape2D(*this); }

  void onCreate() override;
  void onDestroy() override;

 protected:
  explicit Collider2D(Shape2DKind kind) : kind_(kind) {}

  template <class T>
  static void reflectCommon(TypeBuilder<T>& t) {
    t.field("offset", static_cast<Vec2 T::*>(&Collider2D::offset))
        .field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger))
        .field("layer", static_cast<Layer T::*>(&Collider2D::layer));
  }

 private:
  friend class TriggerWorld2D;
  Shape2DKind kind_;
  TriggerWorld2D* world_ = nullptr;  // set while registered
  std::uint32_t proxy_ = 0;
};

}  // namespace sr
