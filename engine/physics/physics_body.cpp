/*
 * Registers bodies with the physics world, unregisters them, and turns impulses into velocity
 * changes.
 */
#include "engine/physics/physics_body.h"

#include "engine/runtime/engine.h"
#include "engine/physics/physics_world.h"

namespace sr {

PhysicsBody::~PhysicsBody() {
  // Null when onDestroy already unregistered the body or the world closed first.
  if (physics_) physics_->removeBody(*this);
}

void PhysicsBody::applyImpulse(Vec3 newtonSeconds) {
  if (kinematic) return;
  // At mass 2, an impulse of 10 adds 5 m/s.
  velocity += newtonSeconds / (mass > 0 ? mass : 1.0f);
  resting_ = false;
}

bool PhysicsBody::takesPart() const {
  const Object& o = object();
  return enabled() && o.activeInHierarchy() && !o.destroyPending();
}

void PhysicsBody::onCreate() { engine().physics().addBody(*this); }

void PhysicsBody::onDestroy() {
  if (physics_) physics_->removeBody(*this);
}

}  // namespace sr
