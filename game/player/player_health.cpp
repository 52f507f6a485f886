// The character's health and its death.
#include "game/player/player.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/player/animation_states.h"
#include "game/ui/ui_manager.h"

namespace sr::game {

void Player::setHealth(float value) {
  health_ = value;
  if (value > 0) return;  // no upper bound and no partial loss
  die();
}

void Player::die() {
  if (CapsuleCollider* collider = playerCollider.get()) collider->setEnabled(false);
  if (GameManager* manager = GameManager::instance(engine())) manager->playerKilled = true;
  if (const AttackManager* attack = AttackManager::instance(engine()))
    if (Object* group = attack->enemiesParent.get())
      // Destruction waits for the frame's end, so the count stays put through the loop.
      for (int i = 0; i < group->childCount(); ++i) engine().world().destroy(*group->child(i));
  if (MainContainer* container = MainContainer::instance(engine())) container->destroyAllAgents();
  if (Animator* a = animator.get()) a->setTrigger(AnimationStates::Die);
  invokeLater("ShowFailedPanel", FailedPanelDelaySeconds);
}

void Player::showFailedPanel() {
  if (UIManager* hud = UIManager::instance(engine())) hud->showFailedPanel();
}

}  // namespace sr::game
