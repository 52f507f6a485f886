#include "game/movement/swerve_move.h"

#include "engine/runtime/engine.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "game/combat/ability_manger.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"

namespace sr::game {

void SwerveMove::reflect(TypeBuilder<SwerveMove>& t) {
  t.field("maxRage", &SwerveMove::maxRage)
      .field("swerveSpeed", &SwerveMove::swerveSpeed)
      .field("lockInCenter", &SwerveMove::lockInCenter)
      .field("swerveAmount", &SwerveMove::swerveAmount)
      .field("moveX", &SwerveMove::moveX)
      .operation("OnSwipe", &SwerveMove::onSwipe)
      .operation("OnSwipeCanceled", &SwerveMove::onSwipeCanceled);
}

SwerveMove* SwerveMove::instance(Engine& engine) { return engine.instances().get<SwerveMove>(); }

void SwerveMove::onCreate() { engine().instances().registerIfVacant(*this); }

namespace {

// The character spins while it attacks with Turnado or SwordRotate; the steering must leave
// its rotation to the spin then. The current ability is asked only while attacking.
bool spinsWhileAttacking(Engine& engine, const Player& player) {
  if (!player.isAttacking) return false;
  const AbilityManger* abilities = AbilityManger::instance(engine);
  const auto ability = abilities ? abilities->currentAbility() : std::nullopt;
  return ability == AbilityManger::AbilityType::Turnado || ability == AbilityManger::AbilityType::SwordRotate;
}

}  // namespace

bool SwerveMove::steeringLive() const {
  const GameManager* manager = GameManager::instance(engine());
  if (!manager || !manager->gameStarted() || manager->mainContainerStopped() || manager->playerKilled) return false;
  const AttackManager* attack = AttackManager::instance(engine());
  return !(attack && attack->inSlowMotion);
}

void SwerveMove::update() {
  if (!steeringLive()) return;
  const float dt = engine().clock().deltaTime();
  const float axis = clamp(engine().pointer().mouseXAxis(), -1.0f, 1.0f);
  moveX = lerp(moveX, axis, SteerEaseRate * dt);
  swerveAmount = moveX * swerveSpeed * dt;

  Player* player = Player::instance(engine());
  if (player && !spinsWhileAttacking(engine(), *player))
    player->object().setRotation(Quat::fromEuler(0, moveX * TurnDegreesPerMoveX, 0));

  const Vec3 at = object().position();
  if (!lockInCenter) {
    object().setPosition({clamp(at.x + swerveAmount, -maxRage, maxRage), at.y, at.z});
  } else {
    object().setPosition({lerp(at.x, 0, CentreGlideRate * dt), at.y, at.z});
    // Near the end the character faces straight ahead, unless an attack poses it.
    if (player && !player->isAttacking) player->object().setRotation(Quat::identity());
  }
}

void SwerveMove::onSwipe(const std::string& direction) {
  moveX = direction == "Right" ? 1.0f : -1.0f;
  engine().log().info(direction);
}

void SwerveMove::onSwipeCanceled() {
  moveX = 0;
  engine().log().info("Canceled");
}

}  // namespace sr::game
