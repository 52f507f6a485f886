/*
 * Wires the character to the rest of the level at creation and drives its frame. onCreate claims
 * the class instance, subscribes to the game start and to slow-motion switches, offers the
 * character to the steering and sets the starting health; update then ends an emptied encounter
 * and applies the spin. The two subscriptions end at different times: the game start in onDisable,
 * slow motion in onDestroy. Both managers are held through handles, so one that has already gone
 * is skipped when unsubscribing.
 */
#include "game/player/player.h"

#include "engine/runtime/engine.h"
#include "game/combat/ability_manger.h"
#include "game/combat/attack_manager.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/movement/swerve_move.h"

#include <optional>
#include <utility>

namespace sr::game {

// The strings are the names by which scenes and by-name calls reach these members, so a changed
// string breaks them while a changed C++ name does not. playerCollider and health_ are left out
// because onCreate sets them.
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
      .operation("FireAttack", &Player::fireAttack)
      .operation("SwordRotateAttack", &Player::swordRotateAttack)
      .operation("RasenganShurikenAttack", &Player::rasenganShurikenAttack)
      .operation("ShadowCloneAttack", &Player::shadowCloneAttack)
      .operation("TurnadoAttack", &Player::turnadoAttack)
      .operation("RasenganAttack", &Player::rasenganAttack)
      .operation("SwordAttack1Attack", &Player::swordAttack1Attack)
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
      .operation("IdleFightAnimation", &Player::idleFightAnimation)
      .operation("PunchAnimation", &Player::punchAnimation)
      .operation("Kick", &Player::kick)
      .operation("AttackToFinalEnemy", &Player::attackToFinalEnemy)
      .operation("FinishHim", &Player::finishHim);
}

namespace {
// The game manager's own starting maxHealth, for a player in a scene without one (tools).
constexpr float HealthWithoutManager = 1000;
}  // namespace

void Player::onCreate() {
  // False when another Player already holds the class instance. Such a character still gets its
  // subscriptions and health, but not the steering.
  const bool registered = registerClassInstance(*this);
  playerCollider = get<CapsuleCollider>();
  GameManager* manager = GameManager::instance(engine());
  if (manager) {
    subscribedTo_ = manager;
    // The callback uses `this` unchecked, so the subscription must not outlast the character; the
    // handle and id kept here let onDisable remove it.
    startSubscription_ = manager->gameStartEvent.subscribe([this] { runAnimation(); });
  } else {
    engine().log().infoOnce("Player/no-game-manager",
                            "Player at " + object().path() +
                                ": the level has no GameManager (created before the player); the first tap will not "
                                "start its run and its health starts at 1000");
  }
  if (TimeScaler* scaler = TimeScaler::instance(engine())) {
    scaledBy_ = scaler;
    // Removed in onDestroy rather than onDisable, so a disabled character still follows the
    // switches.
    slowMotionSubscription_ = scaler->slowMotionSwitched.subscribe([this] {
      // The notification carries no values, so the current state and the scale are read back from
      // the scaler.
      if (const TimeScaler* s = scaledBy_.get()) slowMotion(s->slowMotionOn(), s->endScale);
    });
  }
  // Only the class instance offers itself, so a second Player in the level leaves the steering
  // alone.
  if (registered) rideSteering();
  // A positive value, so nothing else happens.
  setHealth(manager ? manager->maxHealth : HealthWithoutManager);
  canAttack = true;
  rightHand = true;
}

void Player::onDisable() {
  // The handle is empty when there was no manager at creation or it has gone since; resetting it
  // afterwards makes a repeated disable harmless.
  if (GameManager* manager = subscribedTo_.get()) manager->gameStartEvent.unsubscribe(startSubscription_);
  subscribedTo_.reset();
}

void Player::onDestroy() {
  if (TimeScaler* scaler = scaledBy_.get()) scaler->slowMotionSwitched.unsubscribe(slowMotionSubscription_);
  scaledBy_.reset();
}

void Player::rideSteering() {
  SwerveMove* steering = SwerveMove::instance(engine());
  // The steering is looked up when the character is created, so it must already exist by then to
  // receive a rider.
  if (!steering) return;
  // Handles, not `this`: the steering may outlive the character.
  const ComponentHandle<Player> self(this);
  SwerveMove::Rider rider;
  rider.character = &object();
  rider.holdsSteering = [this, self] {
    // The captured `this` may be used only after this test, because engine() and the members
    // belong to a character that may be gone.
    if (!self.get()) return false;
    const AttackManager* attack = AttackManager::instance(engine());
    // Without an attack manager the answer is false, so the character does not hold the steering.
    return attack && attack->inSlowMotion;
  };
  rider.keepsOwnTurn = [this, self] {
    // The spin of Turnado and SwordRotate turns the character while it attacks with them.
    if (!self.get() || !isAttacking) return false;
    const AbilityManger* abilities = AbilityManger::instance(engine());
    const auto ability = abilities ? abilities->currentAbility() : std::nullopt;
    // An empty optional equals neither value, so with no manager or no current ability the
    // steering keeps turning the character.
    return ability == AbilityManger::AbilityType::Turnado || ability == AbilityManger::AbilityType::SwordRotate;
  };
  rider.attacking = [this, self] { return self.get() && isAttacking; };
  steering->carry(std::move(rider));
}

void Player::update() {
  endEmptiedEncounter();
  // The angle follows the frame's game time: at 1000 degrees per second, a frame of 0.02 s turns
  // the character 20 degrees about its own up axis.
  if (rotateAnimation) object().rotate(Vec3::up(), ROTATE_SPEED * engine().clock().deltaTime(), Space::Self);
}

}  // namespace sr::game
