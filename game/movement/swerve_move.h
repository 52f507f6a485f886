#pragma once
// SwerveMove: the sideways steering of the runner, on the steering object inside the moving
// container; the character rides on it. Every frame of play it eases a steering value
// towards the engine's "Mouse X" axis (clamped to -1..1), slides the steering object's world
// x by it within -maxRage..+maxRage, and turns the character towards the side it steers to
// (a pure yaw of moveX x 45 degrees). A swipe gives a full-strength push (moveX = +1 for
// "Right", -1 for any other direction) that the next frames ease back towards the axis.
//
// It does nothing before the first tap, while the container is stopped, once the player is
// dead and during an encounter's slow motion (the swipe handlers still act then, and the
// steering resumes from their value). With lockInCenter set (the score board near the end
// of a level) the drag no longer moves the object, which glides to the centre line, and the
// character faces straight ahead unless it is attacking. The turn is left to the spin while
// the character attacks with Turnado or SwordRotate.
//
// Per frame, with dt the game-time frame length:
//   axis        = clamp("Mouse X", -1, 1)
//   moveX       = Lerp(moveX, axis, 5 dt)
//   swerveAmount = moveX x swerveSpeed x dt
//   x           = clamp(x + swerveAmount, -maxRage, maxRage)   or, locked, Lerp(x, 0, 10 dt)
//
// The steering reads no folder above movement: the character on it hands itself over as the
// rider when it is created (Player does), with the questions the steering asks of it every
// frame. Without a rider the steering still slides, turns nothing and is never held.
//
// The first SwerveMove created is the instance (the score board reaches it to set
// lockInCenter); a second one works but is not reachable. The scene binds the swipe
// detector's handlers:
//   {"type": "SwipeDetector", "target": "Container/Steering", "swipeOperation": "OnSwipe",
//    "cancelOperation": "OnSwipeCanceled"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

#include <functional>
#include <string>

namespace sr::game {

class SwerveMove : public Component {
 public:
  static constexpr const char* TypeName = "SwerveMove";
  static void reflect(TypeBuilder<SwerveMove>& t);

  // The registered steering of the loaded level, or nullptr.
  static SwerveMove* instance(Engine& engine) { return classInstance<SwerveMove>(engine); }

  static constexpr float TurnDegreesPerMoveX = 45;  // the character's yaw at full deflection
  // Per second of game time: how fast moveX follows the axis, and the glide to the centre.
  // At 5 a swipe's push fades within about half a second; frames of 0.2 s or more jump.
  static constexpr float SteerEaseRate = 5;
  static constexpr float CentreGlideRate = 10;

  // ---- scene values
  float maxRage = 7;        // metres either side of the centre line (world x)
  float swerveSpeed = 10;   // metres per second at full deflection
  // Set by the score board; the object glides to x = 0 and the drag stops steering. Nothing
  // clears it during a level.
  bool lockInCenter = false;

  // ---- working values
  float swerveAmount = 0;   // this frame's sideways move, metres
  float moveX = 0;          // the steering value, normally -1..1 (negative: left)

  // ---- the rider: the character the steering turns, handed over by the character itself
  struct Rider {
    ObjectHandle character;               // turned towards the side steered to
    std::function<bool()> holdsSteering;  // an encounter waits for its signs: no steering
    std::function<bool()> keepsOwnTurn;   // a spinning attack turns it: its rotation is left alone
    std::function<bool()> attacking;      // at the centre line it keeps its attack pose
  };
  // Replaces the rider (the last hand-over counts). An empty question reads as false.
  void carry(Rider rider);

  // ---- swipe handlers, bound to the scene's swipe detector
  // moveX becomes +1 for "Right" and -1 for anything else; logs the direction.
  void onSwipe(const std::string& direction);
  // moveX becomes 0; logs "Canceled".
  void onSwipeCanceled();

  void onCreate() override;
  void update() override;

 private:
  // Whether this frame steers at all: play has started, the container runs, the player
  // lives and no encounter waits for its signs.
  bool steeringLive() const;

  Rider rider_;
};

}  // namespace sr::game
