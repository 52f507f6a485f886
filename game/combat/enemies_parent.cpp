#include "game/combat/enemies_parent.h"

#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"
#include "engine/physics/collider.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"

namespace sr::game {

namespace {
constexpr const char* RunParameter = "Run";  // the members' state machines run on it
}  // namespace

void EnemiesParent::attackToPlayer() {
  for (int i = 0; i < object().childCount(); ++i) {
    Object& member = *object().child(i);
    Enemy* enemy = member.get<Enemy>();
    if (!enemy) {
      engine().log().infoOnce("EnemiesParent/no-enemy/" + member.path(),
                              "EnemiesParent: " + member.path() + " in the group carries no Enemy; it stays where it is");
      continue;
    }
    if (Animator* a = member.getInChildren<Animator>()) a->setBool(RunParameter, true);
    enemy->attackToPlayer = true;
  }
}

void EnemiesParent::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (AttackManager* attack = AttackManager::instance(engine())) attack->enterSlowMotion(*this);
}

void EnemiesParent::onTriggerExit(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (AttackManager* attack = AttackManager::instance(engine()))
    if (attack->fighter().attackFinished) attack->fighter().attackFinished();
  // Members the runner left behind give up the chase. Chasing on at half the runner's speed,
  // they would reach it only where it stops, at the end of the track, and kill a character
  // that had won its level.
  for (int i = 0; i < object().childCount(); ++i) {
    Object& member = *object().child(i);
    Enemy* enemy = member.get<Enemy>();
    if (!enemy || !enemy->attackToPlayer) continue;
    enemy->attackToPlayer = false;
    if (Animator* a = member.getInChildren<Animator>()) a->setBool(RunParameter, false);
  }
}

}  // namespace sr::game
