#include "game/player/player.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/core/main_container.h"
#include "game/core/time_scaler.h"
#include "game/movement/runner_auto_move.h"
#include "game/player/animation_states.h"
#include "game/player/player_clone.h"
#include "game/ui/ui_manager.h"

namespace sr::game {

void Player::reflect(TypeBuilder<Player>& t) {
  t.field("animator", &Player::animator)
      .field("addAbilityVFX", &Player::addAbilityVFX)
      .field("fireVFX", &Player::fireVFX)
      .field("shadowCloneVFX", &Player::shadowCloneVFX)
      .field("rasenganVFX", &Player::rasenganVFX)
      .field("rasenganShurikenVFX", &Player::rasenganShurikenVFX)
      .field("swordRotateVFX", &Player::swordRotateVFX)
      .field("swordAttack1VFX", &Player::swordAttack1VFX)
      .field("turnadoVFX", &Player::turnadoVFX)
      .field("rightHandTransform", &Player::rightHandTransform)
      .field("leftHandTransform", &Player::leftHandTransform)
      .field("sword", &Player::sword)
      .field("isAttacking", &Player::isAttacking)
      .field("rightHand", &Player::rightHand)
      .field("finalHealth", &Player::finalHealth)
      .field("canAttack", &Player::canAttack)
      .field("rotateAnimation", &Player::rotateAnimation)
      .operation("AttackFinished", &Player::attackFinished)
      .operation("ResumePlay", &Player::resumePlay)
      .operation("ShowFailedPanel", &Player::showFailedPanel)
      .operation("RunAnimation", &Player::runAnimation)
      .operation("RunWithMagicAnimation", &Player::runWithMagicAnimation)
      .operation("RunWithTorchAnimation", &Player::runWithTorchAnimation)
      .operation("IdleAnimation", &Player::idleAnimation)
      .operation("SwordPosAnimation", &Player::swordPosAnimation)
      .operation("TurnadoAnimation", &Player::turnadoAnimation)
      .operation("FireAttackAnimation", &Player::fireAttackAnimation)
      .operation("SealedAttackAnimation", &Player::sealedAttackAnimation)
      .operation("ShadowCloneAnimation", &Player::shadowCloneAnimation)
      .operation("HitAnimation", &Player::hitAnimation)
      .operation("AttackToFinalEnemy", &Player::attackToFinalEnemy)
      .operation("FinishHim", &Player::finishHim);
}

Player* Player::instance(Engine& engine) { return engine.instances().get<Player>(); }

namespace {

// The game manager's own starting maxHealth, for a player in a scene without one (tools).
constexpr float HealthWithoutManager = 1000;

// The clone component of every child of the container's agent parent, in child order. A
// child without one is a scene fault, reported once per object.
template <class Fn>
void forEachClone(Engine& engine, Fn&& fn) {
  const MainContainer* container = MainContainer::instance(engine);
  Object* agents = container ? container->agentParent.get() : nullptr;
  if (!agents) return;
  for (int i = 0; i < agents->childCount(); ++i) {
    Object& agent = *agents->child(i);
    if (PlayerClone* clone = agent.get<PlayerClone>()) fn(*clone);
    else engine.log().infoOnce("Player/no-clone/" + agent.path(),
                               "Player: agent " + agent.path() + " under the agent parent carries no PlayerClone");
  }
}

void showObject(const ComponentHandle<ParticleEmitter>& effect, bool shown) {
  if (ParticleEmitter* e = effect.get()) e->object().setActive(shown);
}
void stopEmitting(const ComponentHandle<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) e->stop();
}

}  // namespace

void Player::onCreate() {
  engine().instances().registerIfVacant(*this);
  playerCollider = get<CapsuleCollider>();
  GameManager* manager = GameManager::instance(engine());
  if (manager) {
    subscribedTo_ = manager;
    startSubscription_ = manager->gameStartEvent.subscribe([this] { runAnimation(); });
  } else {
    engine().log().infoOnce("Player/no-game-manager",
                            "Player at " + object().path() +
                                ": the level has no GameManager (created before the player); the first tap will not "
                                "start its run and its health starts at 1000");
  }
  // A positive value, so nothing else happens.
  setHealth(manager ? manager->maxHealth : HealthWithoutManager);
  canAttack = true;
  rightHand = true;
}

void Player::onDisable() {
  if (GameManager* manager = subscribedTo_.get()) manager->gameStartEvent.unsubscribe(startSubscription_);
  subscribedTo_.reset();
}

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

void Player::onTriggerEnter(Collider& other) {
  Object& touched = other.object();
  if (!touched.compareTag("Enemy")) return;  // everything else reacts to the "Player" tag itself
  if (isAttacking) {
    sendOperation(touched, "Kill", {}, engine().log());
    return;
  }
  if (AttackManager* attack = AttackManager::instance(engine())) attack->exitSlowMotion();
  setHealth(0);
}

void Player::slowMotion(bool enable, float scaleAmount) {
  const float animationSpeed = enable ? scaleAmount : 1.0f;
  if (Animator* a = animator.get()) a->setSpeed(animationSpeed);
  if (MainContainer* container = MainContainer::instance(engine()))
    if (RunnerAutoMove* runner = container->runner.get())
      runner->speed = enable ? container->originalSpeed() * scaleAmount : container->originalSpeed();
  forEachClone(engine(), [animationSpeed](PlayerClone& clone) {
    if (Animator* a = clone.animator.get()) a->setSpeed(animationSpeed);
  });
}

void Player::update() {
  endEmptiedEncounter();
  if (rotateAnimation) object().rotate(Vec3::up(), ROTATE_SPEED * engine().clock().deltaTime(), Space::Self);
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
  runAnimation();
}

void Player::showFailedPanel() {
  if (UIManager* hud = UIManager::instance(engine())) hud->showFailedPanel();
}

// ---- animation states

void Player::runAnimation() {
  AnimationStates::run(animator.get());
  rotateAnimation = false;
  if (Object* s = sword.get()) s->setActive(false);
}

void Player::runWithMagicAnimation() { AnimationStates::runWithMagic(animator.get()); }
void Player::runWithTorchAnimation() { AnimationStates::runWithTorch(animator.get()); }
void Player::idleAnimation() { AnimationStates::idle(animator.get()); }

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
  if (const AttackManager* attack = AttackManager::instance(engine()); attack && attack->isAttacking) return;
  AnimationStates::hit(animator.get(), engine().random());
}

// ---- the final fight

void Player::attackToFinalEnemy() { engine().log().trace("player: AttackToFinalEnemy (no final enemy in this level)"); }

void Player::finishHim() { engine().log().trace("player: FinishHim (no final enemy in this level)"); }

}  // namespace sr::game
