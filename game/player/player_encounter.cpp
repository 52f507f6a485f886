// The character in an encounter: its contact with enemies, the slow motion, the end of an
// attack and of an emptied encounter, the resume.
#include "game/player/player.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/player/clones.h"
#include "game/player/player_clone.h"

namespace sr::game {

namespace {

void showObject(const ComponentHandle<ParticleEmitter>& effect, bool shown) {
  if (ParticleEmitter* e = effect.get()) e->object().setActive(shown);
}
void stopEmitting(const ComponentHandle<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) e->stop();
}

}  // namespace

void Player::onTriggerEnter(Collider& other) {
  Object& touched = other.object();
  if (!touched.compareTag("Enemy")) return;  // everything else reacts to the "Player" tag itself
  if (isAttacking) {
    if (Enemy* enemy = touched.get<Enemy>()) enemy->kill();
    else engine().log().infoOnce("Player/no-enemy/" + touched.path(),
                                 "Player: " + touched.path() + " is tagged \"Enemy\" but carries no Enemy; it is not killed");
    return;
  }
  if (AttackManager* attack = AttackManager::instance(engine())) attack->exitSlowMotion();
  setHealth(0);
}

void Player::slowMotion(bool enable, float scaleAmount) {
  const float animationSpeed = enable ? scaleAmount : 1.0f;
  if (Animator* a = animator.get()) a->setSpeed(animationSpeed);
  if (MainContainer* container = MainContainer::instance(engine())) {
    if (enable) container->speedDown(scaleAmount);
    else container->resetSpeed();
  }
  forEachClone(engine(), [animationSpeed](PlayerClone& clone) {
    if (Animator* a = clone.animator.get()) a->setSpeed(animationSpeed);
  });
}

void Player::endEmptiedEncounter() {
  AttackManager* attack = AttackManager::instance(engine());
  if (!attack || !attack->inSlowMotion) return;
  const Object* group = attack->enemiesParent.get();
  if (!group || group->childCount() > 0) return;
  // Agents or a sealing attack removed the group while the user had not fired yet.
  attack->inSlowMotion = false;
  attack->activeAttackButtons(false);
  if (TimeScaler* scaler = TimeScaler::instance(engine())) scaler->scaleUp();
  runAnimation();
  resumePlay();
}

void Player::resumePlay() { startRoutine(resumeRoutine()); }

Routine Player::resumeRoutine() {
  if (AttackManager* attack = AttackManager::instance(engine())) attack->activeAttackButtons(false);
  co_await seconds(ResumeDelaySeconds);
  if (GameManager* manager = GameManager::instance(engine())) manager->setMainContainerStopped(false);
  if (MainContainer* container = MainContainer::instance(engine())) container->destroyAllAgents();
  runAnimation();
}

void Player::attackFinished() {
  isAttacking = false;
  showObject(fireVFX, false);
  showObject(rasenganVFX, false);
  stopEmitting(rasenganShurikenVFX);
  stopEmitting(swordRotateVFX);
  stopEmitting(swordAttack1VFX);
  stopEmitting(turnadoVFX);
  forEachClone(engine(), [](PlayerClone& clone) { clone.attackFinished(); });
  // A character that died inside a group's volume hears the exit when its collider goes off:
  // the spin and the sword end with the attack, but the death pose stays.
  if (health_ <= 0) {
    rotateAnimation = false;
    if (Object* s = sword.get()) s->setActive(false);
    return;
  }
  runAnimation();
}

}  // namespace sr::game
