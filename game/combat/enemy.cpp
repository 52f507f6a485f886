#include "game/combat/enemy.h"

#include "engine/runtime/engine.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/attack_manager.h"
#include "game/combat/kill_effect.h"

#include <cmath>
#include <cstdio>

namespace sr::game {

void Enemy::reflect(TypeBuilder<Enemy>& t) {
  t.field("speed", &Enemy::speed)
      .field("forceAmount", &Enemy::forceAmount)
      .field("sealedMaterial", &Enemy::sealedMaterial)
      .field("body", &Enemy::body)
      .field("animator", &Enemy::animator)
      .field("apponentDetected", &Enemy::apponentDetected)
      .field("attackToPlayer", &Enemy::attackToPlayer)
      .operation("Kill", &Enemy::kill)
      .operation("MakeSealed", &Enemy::makeSealed);
}

namespace {
// A component as the log shows it, to two decimals: what rounds to zero prints as 0.00, not
// -0.00 (a facing along z leaves a few 1e-8 in x).
float shown(float value) { return std::round(value * 100.0f) / 100.0f + 0.0f; }

std::string vectorText(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(shown(v.x)),
                static_cast<double>(shown(v.y)), static_cast<double>(shown(v.z)));
  return text;
}
}  // namespace

void Enemy::onCreate() {
  _collider = get<BoxCollider>();
  rBody = get<PhysicsBody>();
}

void Enemy::slowMotion(bool enable, float scaleAmount) {
  if (Animator* a = animator.get()) a->setSpeed(enable ? scaleAmount : 1.0f);
}

void Enemy::update() {
  if (!attackToPlayer) return;
  const AttackManager* attack = AttackManager::instance(engine());
  const Object* character = attack ? attack->character() : nullptr;
  if (!character) return;
  const Vec3 posDelta = character->position() - object().position();
  const Vec3 n = posDelta.normalized();
  // The height is dropped after normalising and not normalised again: an enemy below or
  // above the character runs a little slower than `speed`.
  const Vec3 direction{n.x, 0, n.z};
  object().setPosition(object().position() + direction * (speed * engine().clock().deltaTime()));
  object().lookAlong(posDelta);
}

Vec3 Enemy::forceDirectionFor(Vec3 forward) {
  return {clamp(forward.x, -SidewaysLimit, SidewaysLimit), -Lift, forward.z};
}

void Enemy::kill() {
  if (BoxCollider* c = _collider.get()) c->setEnabled(false);
  attackToPlayer = false;
  forceDirection_ = forceDirectionFor(object().forward());
  engine().log().info(vectorText(forceDirection_));
  if (PhysicsBody* b = rBody.get()) b->applyImpulse(-forceDirection_ * forceAmount);
  if (AttackManager* attack = AttackManager::instance(engine())) ++attack->enemiesKilled;
  engine().world().destroy(object(), RemoveDelaySeconds);
}

void Enemy::makeSealed() { startRoutine(sealRoutine()); }

Routine Enemy::sealRoutine() {
  co_await realSeconds(SealDelayRealSeconds);
  if (BoxCollider* c = _collider.get()) c->setEnabled(false);
  if (const Object* model = body.get())
    for (MeshRenderer* renderer : model->getAllInChildren<MeshRenderer>(true))
      renderer->setSharedMaterials(sealedMaterial.items);
  // The pose stays where the animator left it. A sealed enemy that was running keeps moving
  // until it is removed.
  if (Animator* a = animator.get()) a->setEnabled(false);
  if (AttackManager* attack = AttackManager::instance(engine())) ++attack->enemiesKilled;
  engine().world().destroy(object(), RemoveDelaySeconds);
}

void Enemy::onDestroy() { leaveKillEffect(engine(), object().position()); }

}  // namespace sr::game
