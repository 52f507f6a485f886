#include "engine/physics/collider.h"

#include "engine/runtime/engine.h"
#include "engine/physics/physics_world.h"

namespace sr {

Collider::~Collider() {
  // Only when the engine closes without hooks; otherwise onDestroy has left already.
  if (physics_) physics_->removeCollider(*this, false);
}

void Collider::teleported() {
  if (physics_) physics_->markTeleported(*this);
}

void Collider::onCreate() { engine().physics().addCollider(*this); }

void Collider::onDestroy() {
  if (physics_) physics_->removeCollider(*this, true);
}

}  // namespace sr
