/*
 * Steers its object sideways and turns the character riding on it. update first asks steeringLive
 * whether the frame counts, then eases moveX, derives the sideways step from it, turns the
 * character and places the object. The swipe handlers write the same moveX outside update, so the
 * next live frame eases on from their value.
 */
#include "game/movement/swerve_move.h"

#include "engine/runtime/engine.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "game/core/game_manager.h"

#include <utility>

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

void SwerveMove::onCreate() { registerClassInstance(*this); }

void SwerveMove::carry(Rider rider) { rider_ = std::move(rider); }

bool SwerveMove::steeringLive() const {
  const GameManager* manager = GameManager::instance(engine());
  if (!manager || !manager->gameStarted() || manager->mainContainerStopped() || manager->playerKilled) return false;
  // Calling an empty std::function throws, so each of the rider's questions is tested for presence
  // before it is asked.
  return !(rider_.holdsSteering && rider_.holdsSteering());
}

void SwerveMove::update() {
  if (!steeringLive()) return;
  const float dt = engine().clock().deltaTime();
  const float axis = clamp(engine().pointer().mouseXAxis(), -1.0f, 1.0f);
  // With dt = 0.02 the share is 0.1: a swipe's moveX of 1 with the axis at 0 becomes 0.9, which at
  // swerveSpeed 10 makes a step of 0.18 metres and a yaw of 40.5 degrees.
  moveX = lerp(moveX, axis, SteerEaseRate * dt);
  swerveAmount = moveX * swerveSpeed * dt;

  Object* character = rider_.character.get();
  if (character && !(rider_.keepsOwnTurn && rider_.keepsOwnTurn()))
    character->setRotation(Quat::fromEuler(0, moveX * TurnDegreesPerMoveX, 0));

  const Vec3 at = object().position();
  if (!lockInCenter) {
    // The clamp applies to the resulting x, not to the step: from 6.9 a step of 0.18 ends at 7,
    // and an object that starts outside the range is pulled back to its edge.
    object().setPosition({clamp(at.x + swerveAmount, -maxRage, maxRage), at.y, at.z});
  } else {
    // While locked, moveX and swerveAmount are still updated but the step is not applied. The
    // straight-ahead rotation below has to come after the turn above, because it overwrites it
    // within the same frame.
    object().setPosition({lerp(at.x, 0, CentreGlideRate * dt), at.y, at.z});
    // Near the end the character faces straight ahead, unless an attack poses it.
    if (character && !(rider_.attacking && rider_.attacking())) character->setRotation(Quat::identity());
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
