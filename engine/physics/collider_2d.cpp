/*
 * Ties a 2D collider's lifetime to the engine's 2D trigger world: creation registers it, and hook
 * or destructor takes it out while `world_` is set.
 */
#include "engine/physics/collider_2d.h"

#include "engine/runtime/engine.h"
#include "engine/physics/trigger_world_2d.h"

namespace sr {

Collider2D::~Collider2D() {
  if (world_) world_->removeCollider(*this);
}

bool Collider2D::takesPart() const {
  const Object& o = object();
  return enabled() && o.activeInHierarchy() && !o.destroyPending();
}

void Collider2D::onCreate() { engine().triggers2D().addCollider(*this); }

void Collider2D::onDestroy() {
  if (world_) world_->removeCollider(*this);
}

}  // namespace sr
