#pragma once
// FinalEnemy: the boss at the end of every level. A "Player" collider entering its trigger
// stops the runner and starts the tap fight: the tap panel shows, the character takes its
// stance and the boss punches every 2 s of game time (right first, then left, ...). Each
// landed punch on either side takes 0.21 of a health of 1; the fifth one decides. A beaten
// boss is kicked: both models freeze for 1 s, then the boss flies forward along the score
// tower over 50 x kick level x gauge metres (at least 1 s, force / 100 s otherwise), and
// 1 s after it lands the end-level panel shows. A beaten character dies (its death shows the
// failed panel 2 s later).
//
// The character's final-fight receivers (a landed punch, the kick event) live on the Player,
// which cannot read this folder; the boss hands them over before its first frame.
//
// One per level scene, registered before its first frame when no live one is; reached with
// FinalEnemy::instance(engine).
//
//   {"name": "FinalEnemy", "position": [0, 0, 410], "components": [
//     {"type": "FinalEnemy", "animator": "FinalEnemy/Model", "pelvis": "FinalEnemy/Model/Pelvis",
//      "rightHandTransform": "...", "leftHandTransform": "..."},
//     {"type": "BoxCollider", "size": [3, 3, 2], "isTrigger": true}]}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

namespace sr::game {

class Player;

class FinalEnemy : public Component {
 public:
  static constexpr const char* TypeName = "FinalEnemy";
  static void reflect(TypeBuilder<FinalEnemy>& t);

  // What each landed punch takes from a health of 1.
  static constexpr float PunchDamage = 0.21f;
  // Game time between two punches of the boss.
  static constexpr float PunchIntervalSeconds = 2;
  // The freeze between the kick landing and the flight.
  static constexpr float FreezeSeconds = 1;
  // The rest between the landing and the end-level panel.
  static constexpr float RestSeconds = 1;
  // The climax's jolts: the kick lands in a white flash and a hard shake as the picture
  // freezes; the launch shakes again as the enemy leaves.
  static constexpr Color KickFlashColor{1, 1, 1, 0.9f};
  static constexpr float KickFlashSeconds = 0.45f;
  static constexpr float KickShakeMeters = 0.35f;
  static constexpr float KickShakeSeconds = 0.45f;
  static constexpr float LaunchShakeMeters = 0.22f;
  static constexpr float LaunchShakeSeconds = 0.5f;

  // The registered boss of the loaded level, or nullptr.
  static FinalEnemy* instance(Engine& engine) { return classInstance<FinalEnemy>(engine); }

  // ---- scene values
  ComponentHandle<Animator> animator;  // the boss model's: "PunchRight", "PunchLeft"
  ObjectHandle pelvis;                 // followed by the camera during the flight
  ObjectHandle rightHandTransform;     // where the boss's punch effects appear
  ObjectHandle leftHandTransform;

  // ---- state
  bool isAttacking = false;  // the punch loop runs
  bool rightHand = true;     // the boss's next hand

  // The boss's health; setting also fills the tap panel's enemy bar.
  float health() const { return health_; }
  void setHealth(float value);
  // The fight has begun (the character touched the boss).
  bool fightStarted() const { return fightStarted_; }
  // The kick's flight distance, once the boss was launched; 0 before.
  float flightDistance() const { return flightDistance_; }

  // A landed boss punch (the boss model's punch events, after their effect).
  void attackToPlayer();
  // Launches the kicked boss along the track (the character's kick, after the freeze).
  void addForce();

  // ---- the character's side, run through the Player's receivers
  // A landed punch of the character.
  void playerPunchLanded(Player& player);
  // The character's kick has landed: the freeze, then the launch.
  void finishHim(Player& player);

  void onStart() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void beginFight(Player& player);
  Routine startAttack();
  Routine finishHimRoutine();
  Routine endLevel();

  float health_ = 1;
  bool fightStarted_ = false;
  bool kicked_ = false;
  float flightDistance_ = 0;
  ComponentHandle<Player> player_;
};

// Sets the character's final-fight health and fills the tap panel's player bar.
void setPlayerFinalHealth(Engine& engine, Player& player, float value);

}  // namespace sr::game
