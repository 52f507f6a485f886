/*
 * Drives one clone's pose, particle effects and sword through optional handles, so an unset effect
 * or sword is skipped. An attack method combines a pose with an effect, and attackFinished undoes
 * whatever any of them left behind. No attack state is stored here: what is showing lives in the
 * animator, the emitters and the sword object. Sword visibility is shared by the poses, since
 * running hides it, the sword pose shows it and the other poses leave it as it was.
 */
#include "game/player/player_clone.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/player/animation_states.h"
#include "game/player/player.h"

namespace sr::game {

void PlayerClone::reflect(TypeBuilder<PlayerClone>& t) {
  t.field("animator", &PlayerClone::animator)
      .field("fireVFX", &PlayerClone::fireVFX)
      .field("rasenganVFX", &PlayerClone::rasenganVFX)
      .field("turnadoVFX", &PlayerClone::turnadoVFX)
      .field("swordLightningVFX", &PlayerClone::swordLightningVFX)
      .field("swordRotateVFX", &PlayerClone::swordRotateVFX)
      .field("sword", &PlayerClone::sword)
      .operation("SwordRotateAttack", &PlayerClone::swordRotateAttack)
      .operation("SwordAttack1Attack", &PlayerClone::swordAttack1Attack)
      .operation("TurnadoAttack", &PlayerClone::turnadoAttack)
      .operation("AttackFinished", &PlayerClone::attackFinished)
      .operation("RunAnimation", &PlayerClone::runAnimation)
      .operation("RunWithMagicAnimation", &PlayerClone::runWithMagicAnimation)
      .operation("RunWithTorchAnimation", &PlayerClone::runWithTorchAnimation)
      .operation("IdleAnimation", &PlayerClone::idleAnimation)
      .operation("SwordPosAnimation", &PlayerClone::swordPosAnimation)
      .operation("TurnadoAnimation", &PlayerClone::turnadoAnimation)
      .operation("FireAttackAnimation", &PlayerClone::fireAttackAnimation)
      .operation("SealedAttackAnimation", &PlayerClone::sealedAttackAnimation)
      .operation("ShadowCloneAnimation", &PlayerClone::shadowCloneAnimation)
      .operation("HitAnimation", &PlayerClone::hitAnimation);
}

namespace {
void play(const ComponentHandle<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) e->play();
}
void stopEmitting(const ComponentHandle<ParticleEmitter>& effect) {
  // The effect's object stays active, unlike the character's fire and rasengan effects, which
  // Player::attackFinished deactivates.
  if (ParticleEmitter* e = effect.get()) e->stop();
}
}  // namespace

void PlayerClone::afterUpdate() {
  // Without a Player the clone keeps its last rotation.
  if (Player* player = Player::instance(engine())) object().setRotation(player->object().rotation());
}

void PlayerClone::showSword(bool shown) {
  if (Object* s = sword.get()) s->setActive(shown);
}

void PlayerClone::swordRotateAttack() {
  showSword(true);
  play(swordRotateVFX);
  swordPosAnimation();
}

void PlayerClone::swordAttack1Attack() {
  // Needed here because the torch run, unlike the sword pose, does not show the sword itself.
  showSword(true);
  play(swordLightningVFX);
  runWithTorchAnimation();
}

void PlayerClone::turnadoAttack() {
  turnadoAnimation();
  play(turnadoVFX);
}

void PlayerClone::attackFinished() {
  // Nothing records which attack ran, so all five effects are stopped. That includes fireVFX and
  // rasenganVFX, which no method of this class plays.
  stopEmitting(fireVFX);
  stopEmitting(rasenganVFX);
  stopEmitting(turnadoVFX);
  stopEmitting(swordLightningVFX);
  showSword(false);
  stopEmitting(swordRotateVFX);
  runAnimation();
}

void PlayerClone::runAnimation() {
  AnimationStates::run(animator.get());
  // Returning to the run straight from a sword attack therefore hides the sword even without
  // attackFinished, but its effect keeps emitting.
  showSword(false);
}
void PlayerClone::runWithMagicAnimation() { AnimationStates::runWithMagic(animator.get()); }
void PlayerClone::runWithTorchAnimation() { AnimationStates::runWithTorch(animator.get()); }
void PlayerClone::idleAnimation() { AnimationStates::idle(animator.get()); }
void PlayerClone::swordPosAnimation() {
  AnimationStates::swordPos(animator.get());
  showSword(true);
}
void PlayerClone::turnadoAnimation() { AnimationStates::turnado(animator.get()); }
void PlayerClone::fireAttackAnimation() { AnimationStates::fireAttack(animator.get()); }
void PlayerClone::sealedAttackAnimation() { AnimationStates::sealedAttack(animator.get()); }
void PlayerClone::shadowCloneAnimation() { AnimationStates::shadowClone(animator.get()); }

void PlayerClone::hitAnimation() {
  // Keeps a hit from replacing an attack pose; with no AttackManager the hit still plays.
  if (const AttackManager* attack = AttackManager::instance(engine()); attack && attack->isAttacking) return;
  AnimationStates::hit(animator.get(), engine().random());
}

void PlayerClone::slowMotion(bool enable, float scaleAmount) {
  // With scaleAmount 0.3, enabling gives speed 0.3 and disabling gives 1, whatever amount is
  // passed. Player::slowMotion sets the clones' animators directly, so a change here does not
  // reach that path.
  if (Animator* a = animator.get()) a->setSpeed(enable ? scaleAmount : 1.0f);
}

}  // namespace sr::game
