#pragma once
// CameraFollow: places and turns the main camera every frame, after all other per-frame
// work, so it sees where everything ended up. Two framings:
//
//   Normal  follows the runner: x eases to the steering object's x, z to the followed
//           object's z minus the z distance it had at creation, height, pitch and yaw back
//           to the camera's starting pose in the scene. The scene's pose is the framing.
//   Attack  the side view of the final fight: beside the track at x = 9, 4 m up, looking
//           along -x and 20 degrees down, z 0.7 m ahead of the container.
//
// Each value starts from the camera's current one and moves towards its goal by
// Lerp(current, goal, k x time): real time for everything except the normal z, which counts
// game time like the runner it follows. Angles ease along the shorter way (a pitch of 350
// towards 20 passes through 0). The pitch is the slowest (k = 1), so a change of framing
// tilts in gently while the camera travels.
//
// When created it finds the steering object (the first SwerveMove's) and the container (the
// first RunnerAutoMove's): the only search of the scene by type in the game. The final fight
// sets cameraState, and after the finishing kick replaces `player` with the flying enemy.
// One per level scene, registered at creation when no live one is.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "game/core/class_instance.h"

#include <array>

namespace sr::game {

class CameraFollow : public Component {
 public:
  static constexpr const char* TypeName = "CameraFollow";
  static void reflect(TypeBuilder<CameraFollow>& t);

  enum class CameraState { Normal = 0, Attack = 1 };

  // The registered camera rig of the loaded level, or nullptr.
  static CameraFollow* instance(Engine& engine) { return classInstance<CameraFollow>(engine); }

  // ---- how fast each value eases, per second (real time, except the normal z)
  static constexpr float FollowRate = 3;      // positions, and the normal yaw
  static constexpr float PitchRate = 1;       // the pitch, in both framings
  static constexpr float AttackYawRate = 2;   // the yaw of the fight view

  // ---- the fight view, world values
  static constexpr float AttackX = 9;
  static constexpr float AttackY = 4;
  static constexpr float AttackPitchDegrees = 20;
  static constexpr float AttackYawDegrees = -90;
  static constexpr float AttackZAhead = 0.7f;  // metres ahead of the container

  // ---- what is followed (set at creation; the final fight replaces `player`)
  ObjectHandle player;          // whose z the normal view follows: the container, later the enemy
  ObjectHandle xFollowObject;   // whose x the normal view follows: the steering object
  Vec3 offset;                  // player minus camera at creation; only z is used

  // ---- the pose applied this frame
  float xPosition = 0, yPosition = 0, zPosition = 0;
  float xRotation = 0, yRotation = 0;  // pitch and yaw, degrees

  // ---- the starting pose
  float originalYPosition = 0;
  float originalXRotation = 0, originalYRotation = 0;  // degrees, as read: 0..360

  CameraState cameraState = CameraState::Normal;

  // Sets cameraState; Normal is 0, Attack 1 (a scene binding passes the number).
  void setState(CameraState state) { cameraState = state; }

  void onCreate() override;
  void afterUpdate() override;

 private:
  void setStateNumber(int state);
  void easeTowardsNormal(Vec3 at, Vec3 angles, float realSeconds, float gameSeconds);
  void easeTowardsAttack(Vec3 at, Vec3 angles, float realSeconds);
};

}  // namespace sr::game

namespace sr {
template <>
struct EnumNames<game::CameraFollow::CameraState> {
  static constexpr std::array<const char*, 2> names{"Normal", "Attack"};
};
}  // namespace sr
