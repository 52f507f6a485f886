#pragma once
// PhysicsBody: makes its object a body that the physics stage moves. A dynamic body has a
// velocity that gravity changes and impulses kick; the physics stage integrates it at the
// start of each step, before trigger detection, so the colliders of a knocked-back enemy are
// tested where it flew to. A kinematic body is moved only by code and tweens: gravity and
// impulses leave it alone.
//
// Bodies do not collide with colliders or with each other (trigger physics only). The one
// surface a dynamic body meets is the ground: a horizontal plane at
// PhysicsSettings::groundHeight, on which it rests by the lowest point of its object's solid
// (non-trigger) colliders, or of its origin when it has none. So an enemy standing on the
// track stays standing, and one knocked back flies, falls and lands. A body found below the
// ground is lifted onto it.
//
// Scene files: {"type": "PhysicsBody", "kinematic": false, "mass": 1, "gravityScale": 1,
//               "velocity": [0, 0, 0], "linearDamping": 0}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr {

class PhysicsWorld;

class PhysicsBody : public Component {
 public:
  static constexpr const char* TypeName = "PhysicsBody";
  static void reflect(TypeBuilder<PhysicsBody>& t) {
    t.field("kinematic", &PhysicsBody::kinematic)
        .field("mass", &PhysicsBody::mass)
        .field("gravityScale", &PhysicsBody::gravityScale)
        .field("velocity", &PhysicsBody::velocity)
        .field("linearDamping", &PhysicsBody::linearDamping);
  }

  ~PhysicsBody() override;

  bool kinematic = false;
  float mass = 1;           // kilograms; impulses divide by it (0 or less counts as 1)
  float gravityScale = 1;   // times the world's gravity; 0 floats
  Vec3 velocity;            // metres per second, world space
  float linearDamping = 0;  // per second: the share of velocity lost each second, about

  // Adds `newtonSeconds` / mass to the velocity of a dynamic body; nothing for a kinematic
  // one. Takes effect in the next physics step.
  void applyImpulse(Vec3 newtonSeconds);
  // Standing on the ground at the end of the last step.
  bool resting() const { return resting_; }

  // The physics stage moves the body only while it is enabled, on an active object that is
  // not being destroyed.
  bool takesPart() const;

  void onCreate() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  bool resting_ = false;
};

}  // namespace sr
