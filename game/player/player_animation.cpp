// The character's animation-state operations and the final fight's receivers.
#include "game/player/player.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/player/animation_states.h"

namespace sr::game {

// Undoes what the spinning poses switch on. The spin and the sword are reset even without an
// animator, since only the parameter writes depend on one.
void Player::runAnimation() {
  AnimationStates::run(animator.get());
  rotateAnimation = false;
  if (Object* s = sword.get()) s->setActive(false);
}

void Player::runWithMagicAnimation() { AnimationStates::runWithMagic(animator.get()); }
void Player::runWithTorchAnimation() { AnimationStates::runWithTorch(animator.get()); }
void Player::idleAnimation() { AnimationStates::idle(animator.get()); }

// The spin and the sword stay on when another pose follows, such as runWithTorchAnimation;
// runAnimation is what clears them.
void Player::swordPosAnimation() {
  AnimationStates::swordPos(animator.get());
  rotateAnimation = true;
  if (Object* s = sword.get()) s->setActive(true);
}

void Player::turnadoAnimation() {
  AnimationStates::turnado(animator.get());
  rotateAnimation = true;
}

void Player::fireAttackAnimation() { AnimationStates::fireAttack(animator.get()); }
void Player::sealedAttackAnimation() { AnimationStates::sealedAttack(animator.get()); }
void Player::shadowCloneAnimation() { AnimationStates::shadowClone(animator.get()); }

void Player::hitAnimation() {
  // Returning before the draw means a hit ignored during an attack uses up no random number.
  // Without an attack manager the reaction plays.
  if (const AttackManager* attack = AttackManager::instance(engine()); attack && attack->isAttacking) return;
  AnimationStates::hit(animator.get(), engine().random());
}

// ---- the final fight

void Player::idleFightAnimation() {
  if (Animator* a = animator.get()) a->setBool("IdleFight", true);
}

// Reads rightHand without flipping it. PlayerAnimationScript::punch flips it at the clip's event,
// so two calls before that event pick the same hand.
void Player::punchAnimation() {
  if (Animator* a = animator.get()) a->setTrigger(rightHand ? "PunchRight" : "PunchLeft");
}

void Player::kick() {
  if (Animator* a = animator.get()) a->setTrigger("MmaKick");
}

void Player::attackToFinalEnemy() {
  // Calling an empty std::function throws, so the receiver is tested first.
  if (finalPunchLanded) finalPunchLanded();
  else engine().log().trace("player: AttackToFinalEnemy (no final enemy in this level)");
}

void Player::finishHim() {
  if (finalKickLanded) finalKickLanded();
  else engine().log().trace("player: FinishHim (no final enemy in this level)");
}

}  // namespace sr::game
