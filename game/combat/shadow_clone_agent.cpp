/*
 * Copies the character's rotation each update and pairs the agent with the first unclaimed enemy
 * it touches, counting the kill and destroying both objects.
 */
#include "game/combat/shadow_clone_agent.h"

#include "engine/runtime/engine.h"
#include "engine/physics/collider.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"
#include "game/combat/kill_effect.h"

namespace sr::game {

void ShadowCloneAgent::update() {
  if (const AttackManager* attack = AttackManager::instance(engine()))
    if (const Object* character = attack->character()) object().setRotation(character->rotation());
}

void ShadowCloneAgent::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Enemy")) return;
  Enemy* enemy = other.object().get<Enemy>();
  // Both flags are tested before either is set, so a refused contact claims nothing.
  if (!enemy || apponentDetected_ || enemy->apponentDetected) return;
  apponentDetected_ = true;
  enemy->apponentDetected = true;
  if (BoxCollider* c = enemy->_collider.get()) c->setEnabled(false);
  // Counted here because this path bypasses Enemy::kill(), which does its own counting.
  if (AttackManager* attack = AttackManager::instance(engine())) ++attack->enemiesKilled;
  engine().world().destroy(enemy->object());
  engine().world().destroy(object());
}

void ShadowCloneAgent::onDestroy() { leaveKillEffect(engine(), object().position()); }

}  // namespace sr::game
