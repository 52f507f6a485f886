#pragma once
// PlayerAnimationScript: the receiver of the character model's animation events. It sits on
// the model's root beside the Animator, whose clips call these operations by name at their
// event times (Move, Stop, Idle, ResetTimeScale, PunchLeft, PunchRight, FinalEnemyKick). It
// has no fields: it reaches the character, the game manager, the time scaler, the HUD and the
// audio manager through their class-wide instances, so the same model works on any level.
//
//   Move            the container runs again (GameManager.MainContainerStopped = false)
//   Stop            the container halts (MainContainerStopped = true)
//   Idle            the character's idle pose
//   ResetTimeScale  the time scaler's ScaleUp: normal animation and runner speeds
//   PunchLeft       the fight effect at the left hand, the punch clip, next punch right,
//                   the character's AttackToFinalEnemy
//   PunchRight      the same at the right hand, next punch left
//   FinalEnemyKick  the character's FinishHim

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class PlayerAnimationScript : public Component {
 public:
  static constexpr const char* TypeName = "PlayerAnimationScript";
  static void reflect(TypeBuilder<PlayerAnimationScript>& t) {
    t.operation("Move", &PlayerAnimationScript::move)
        .operation("Stop", &PlayerAnimationScript::stop)
        .operation("Idle", &PlayerAnimationScript::idle)
        .operation("ResetTimeScale", &PlayerAnimationScript::resetTimeScale)
        .operation("PunchLeft", &PlayerAnimationScript::punchLeft)
        .operation("PunchRight", &PlayerAnimationScript::punchRight)
        .operation("FinalEnemyKick", &PlayerAnimationScript::finalEnemyKick);
  }

  void move();
  void stop();
  void idle();
  void resetTimeScale();
  void punchLeft();
  void punchRight();
  void finalEnemyKick();

 private:
  // The effect at `hand`, the punch clip, the next hand, the blow on the final enemy.
  void punch(bool leftHand);
  // Logs once per event that the level lacks what the event acts on.
  void missing(const char* event, const char* what);
};

}  // namespace sr::game
