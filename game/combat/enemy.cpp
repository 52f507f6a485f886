#include "game/combat/enemy.h"

#include "engine/core/engine.h"
#include "engine/math/scalar.h"

#include <cstdio>

namespace sr::game {

void Enemy::onCreate() {
  collider_ = get<BoxCollider>();
  body_ = get<PhysicsBody>();
}

void Enemy::kill() {
  if (BoxCollider* collider = collider_.get()) collider->setEnabled(false);
  const Vec3 facing = object().forward();
  // Backwards along its facing, a little up, and never far to the side.
  const Vec3 forceDirection{clamp(facing.x, -KnockBackSideLimit, KnockBackSideLimit), -KnockBackLift, facing.z};
  char line[96];
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", forceDirection.x, forceDirection.y, forceDirection.z);
  engine().log().info(line);
  if (PhysicsBody* body = body_.get()) body->applyImpulse(forceDirection * -forceAmount);
  engine().world().destroy(object(), RemoveDelaySeconds);
}

}  // namespace sr::game
