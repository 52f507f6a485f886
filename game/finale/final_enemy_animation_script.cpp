/*
 * Turns a punch clip's event into a hit effect and damage to the character, with the boss looked
 * up afresh on each event.
 */
#include "game/finale/final_enemy_animation_script.h"

#include "engine/runtime/engine.h"
#include "game/finale/final_enemy.h"
#include "game/ui/ui_manager.h"

namespace sr::game {

void FinalEnemyAnimationScript::punch(bool leftHand) {
  FinalEnemy* boss = FinalEnemy::instance(engine());
  if (!boss) {
    engine().log().infoOnce("FinalEnemyAnimationScript/no-boss",
                            "FinalEnemyAnimationScript: a punch event without a FinalEnemy in the level");
    return;
  }
  const ObjectHandle& hand = leftHand ? boss->leftHandTransform : boss->rightHandTransform;
  // The effect is optional: without a UI manager or hand object the punch still lands.
  if (UIManager* hud = UIManager::instance(engine()))
    if (const Object* handObject = hand.get()) hud->createFightVFX(handObject->position());
  boss->attackToPlayer();
}

}  // namespace sr::game
