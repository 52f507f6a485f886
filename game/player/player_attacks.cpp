// The character's ability attacks: one operation per ability, called by the attack manager
// after the third sign. The character's steps come first, then each clone's, in child order.
// fireVFX and rasenganVFX start when their objects are shown on the character (and end when
// hidden in attackFinished); every other effect is played, and stopped in attackFinished.
#include "engine/runtime/engine.h"
#include "game/combat/agent_spawner.h"
#include "game/combat/attack_manager.h"
#include "game/player/clones.h"
#include "game/player/player.h"

namespace sr::game {

namespace {
void play(const ComponentHandle<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) e->play();
}
void show(const ComponentHandle<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) e->object().setActive(true);
}
}  // namespace

void Player::onStart() {
  AttackManager* attack = AttackManager::instance(engine());
  if (!attack || instance(engine()) != this) return;
  // Handles, not `this`: the attack manager may outlive the character.
  const ComponentHandle<Player> self(this);
  Fighter fighter;
  fighter.character = &object();
  fighter.setAttacking = [self](bool on) {
    if (Player* p = self.get()) p->isAttacking = on;
  };
  fighter.perform = [self](AbilityManger::AbilityType ability) {
    if (Player* p = self.get()) p->perform(ability);
  };
  fighter.attackFinished = [self] {
    if (Player* p = self.get()) p->attackFinished();
  };
  fighter.abilityGained = [self] {
    if (Player* p = self.get())
      if (ParticleEmitter* gain = p->addAbilityVFX.get()) gain->play();
  };
  attack->carry(std::move(fighter));
}

void Player::perform(AbilityManger::AbilityType ability) {
  using A = AbilityManger::AbilityType;
  switch (ability) {
    case A::Fire: fireAttack(); break;
    case A::SwordRotate: swordRotateAttack(); break;
    case A::RasenganShuriken: rasenganShurikenAttack(); break;
    case A::TenvarShadowClone:
    case A::BrakkaShadowClone: shadowCloneAttack(); break;
    case A::Turnado: turnadoAttack(); break;
    case A::Rasengan: rasenganAttack(); break;
    case A::SwordAttack1: swordAttack1Attack(); break;
  }
}

void Player::fireAttack() {
  engine().log().info("Fire Attack");
  show(fireVFX);
  runWithTorchAnimation();
  forEachClone(engine(), [](PlayerClone& clone) {
    play(clone.fireVFX);
    clone.runWithTorchAnimation();
  });
}

void Player::swordRotateAttack() {
  play(swordRotateVFX);
  swordPosAnimation();  // the sword shown, the spin on
  forEachClone(engine(), [](PlayerClone& clone) { clone.swordRotateAttack(); });
}

void Player::rasenganShurikenAttack() {
  play(rasenganShurikenVFX);
  runWithMagicAnimation();
}

void Player::shadowCloneAttack() {
  play(shadowCloneVFX);
  const AttackManager* attack = AttackManager::instance(engine());
  AgentSpawner* spawner = AgentSpawner::instance(engine());
  if (attack && spawner) spawner->spawnAgent(attack->skillAmount);
  else engine().log().infoOnce("Player/no-spawner", "Player: the shadow-clone attack has no AgentSpawner"
                                                    " (or AttackManager) in the level; no agents are made");
}

void Player::turnadoAttack() {
  turnadoAnimation();  // the spin on
  play(turnadoVFX);
  forEachClone(engine(), [](PlayerClone& clone) { clone.turnadoAttack(); });
}

void Player::rasenganAttack() {
  show(rasenganVFX);
  runWithTorchAnimation();
  forEachClone(engine(), [](PlayerClone& clone) {
    play(clone.rasenganVFX);
    clone.runWithTorchAnimation();
  });
}

void Player::swordAttack1Attack() {
  if (Object* s = sword.get()) s->setActive(true);
  play(swordAttack1VFX);
  runWithTorchAnimation();
  forEachClone(engine(), [](PlayerClone& clone) { clone.swordAttack1Attack(); });
}

}  // namespace sr::game
