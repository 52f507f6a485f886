#include "game/combat/enemy.h"

#include "engine/runtime/engine.h"
#include "engine/math/scalar.h"

#include <cmath>
#include <cstdio>

namespace sr::game {

namespace {
// A component as the log shows it, to two decimals: what rounds to zero prints as 0.00, not
// -0.00 (a facing along z leaves a few 1e-8 in x).
float shown(float value) { return std::round(value * 100.0f) / 100.0f + 0.0f; }
}  // namespace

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
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", shown(forceDirection.x), shown(forceDirection.y),
                shown(forceDirection.z));
  engine().log().info(line);
  if (PhysicsBody* body = body_.get()) body->applyImpulse(forceDirection * -forceAmount);
  engine().world().destroy(object(), RemoveDelaySeconds);
}

}  // namespace sr::game
