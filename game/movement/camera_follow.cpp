/*
 * Moves the camera each frame by easing from its current transform towards one of two sets of
 * targets, chosen by cameraState. onCreate records the starting pose, which the Normal state
 * returns to in height and angles while following one object in x and another in z. The Attack
 * state uses fixed targets except for z, which is tied to the main container. Other code steers it
 * by writing cameraState or player.
 */
#include "game/movement/camera_follow.h"

#include "engine/runtime/engine.h"
#include "engine/core/field_codec.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"
#include "game/movement/swerve_move.h"

namespace sr::game {

void CameraFollow::reflect(TypeBuilder<CameraFollow>& t) {
  t.field("player", &CameraFollow::player)
      .field("XFollowObject", &CameraFollow::xFollowObject)
      .field("offset", &CameraFollow::offset)
      .field("xPosition", &CameraFollow::xPosition)
      .field("yPosition", &CameraFollow::yPosition)
      .field("zPosition", &CameraFollow::zPosition)
      .field("originalYPosition", &CameraFollow::originalYPosition)
      .field("xRotation", &CameraFollow::xRotation)
      .field("yRotation", &CameraFollow::yRotation)
      .field("originalXRotation", &CameraFollow::originalXRotation)
      .field("originalYRotation", &CameraFollow::originalYRotation)
      .field("cameraState", &CameraFollow::cameraState)
      .operation("SetState", &CameraFollow::setStateNumber);
}

void CameraFollow::setStateNumber(int state) {
  // Checked before the cast, because afterUpdate treats whatever is not Attack as Normal: a 2
  // would silently act as 0.
  if (state != static_cast<int>(CameraState::Normal) && state != static_cast<int>(CameraState::Attack)) {
    // The key holds the path and the number, so each wrong pairing is logged once.
    engine().log().infoOnce("CameraFollow/SetState/" + object().path() + "/" + std::to_string(state),
                            "CameraFollow: object \"" + object().path() + "\": SetState " + std::to_string(state) +
                                ": expected 0 (Normal) or 1 (Attack); the state stays");
    return;
  }
  setState(static_cast<CameraState>(state));
}

void CameraFollow::onCreate() {
  registerClassInstance(*this);
  const World& world = engine().world();
  // A found object replaces what the handle held; if none is found, the earlier value stays.
  if (const SwerveMove* steering = world.findFirst<SwerveMove>()) xFollowObject = &steering->object();
  if (const RunnerAutoMove* runner = world.findFirst<RunnerAutoMove>()) player = &runner->object();
  const Vec3 at = object().position();
  // Needs player to be set first. With the runner at z 0 and the camera at z -6, offset.z is 6,
  // and the Normal state later aims for the runner's z minus 6.
  if (const Object* followed = player.get()) offset = followed->position() - at;
  const Vec3 angles = object().eulerAngles();
  originalXRotation = xRotation = angles.x;
  originalYRotation = yRotation = angles.y;
  cameraState = CameraState::Normal;
  originalYPosition = at.y;
  xPosition = at.x;
  yPosition = at.y;
  zPosition = at.z;
}

void CameraFollow::afterUpdate() {
  const Clock& clock = engine().clock();
  // Each frame starts from the object's real transform, so the position and rotation fields are
  // results: values written to them between frames are replaced before use. The original ones are
  // the lasting targets.
  const Vec3 at = object().position();
  const Vec3 angles = object().eulerAngles();  // each in 0..360
  // Real time keeps these eases moving at their usual pace when game time slows.
  if (cameraState == CameraState::Attack) easeTowardsAttack(at, angles, clock.realDeltaTime());
  else easeTowardsNormal(at, angles, clock.realDeltaTime(), clock.deltaTime());
  object().setRotation(Quat::fromEuler(xRotation, yRotation, 0));
  object().setPosition({xPosition, yPosition, zPosition});
}

void CameraFollow::easeTowardsNormal(Vec3 at, Vec3 angles, float u, float dt) {
  // A followed object that is gone leaves that axis where it is.
  xPosition = at.x;
  if (const Object* steering = xFollowObject.get())
    xPosition = lerp(at.x, steering->position().x, FollowRate * u);
  yPosition = lerp(at.y, originalYPosition, FollowRate * u);
  // Angles wrap, so a plain lerp from 350 to 10 degrees would swing 340 degrees the long way
  // round.
  xRotation = angleLerp(angles.x, originalXRotation, PitchRate * u);
  yRotation = angleLerp(angles.y, originalYRotation, FollowRate * u);
  zPosition = at.z;
  // The only game-time ease: the runner it follows moves in game time.
  if (const Object* followed = player.get())
    zPosition = lerp(at.z, followed->position().z - offset.z, FollowRate * dt);
}

void CameraFollow::easeTowardsAttack(Vec3 at, Vec3 angles, float u) {
  xPosition = lerp(at.x, AttackX, FollowRate * u);
  yPosition = lerp(at.y, AttackY, FollowRate * u);
  xRotation = angleLerp(angles.x, AttackPitchDegrees, PitchRate * u);
  yRotation = angleLerp(angles.y, AttackYawDegrees, AttackYawRate * u);
  // Holds z when there is no container to measure from.
  zPosition = at.z;
  if (const MainContainer* container = MainContainer::instance(engine()))
    zPosition = lerp(at.z, container->object().position().z + AttackZAhead, FollowRate * u);
}

}  // namespace sr::game
