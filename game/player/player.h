#pragma once
// Player: the character the user steers. It keeps the character's health and carries out its
// death; decides, when an enemy touches the character, whether the enemy or the character
// dies; slows the character's animation, the runner and the clones during an encounter's slow
// motion; ends an encounter whose enemies have all gone and lets the run resume; puts the
// character back into plain running when an attack is over; and spins it while a spinning
// ability is active. It also owns the character's animation-state operations, which scenes and
// the ability attacks call.
//
// On the character's object (tag "Player"), beside its capsule collider, its animator and the
// PlayerAnimationScript that takes the clips' events. One per level scene: the first one
// created is Player::instance(engine). Created after the game manager (whose maxHealth and
// start event it reads in its own creation, see GameManager's creation priority).
//
// Health takes two values in play: the game manager's maxHealth from creation, and 0 at death.
// Every write of 0 or less runs the whole death again, with another failed panel 2 s later.
//
// It reads the managers of combat (the encounter, the abilities, the time scaler), of
// movement (the container, the steering) and the HUD; they do not read it back: the time
// scaler's slowMotionSwitched and the steering's rider hand-over, both set up when the
// character is created, carry what they need of it. The code is split by job: player.cpp
// (creation, hand-overs, frame), player_health.cpp (health and death), player_encounter.cpp
// (enemy contacts, slow motion, the end of attacks and encounters), player_animation.cpp
// (the animation-state operations and the final fight's receivers).
//
// Frame: update() ends an encounter whose group emptied during slow motion, then spins;
// both count game time, so the spin keeps its full rate while animations are slowed. Enemy
// contacts arrive in the physics stage (onTriggerEnter).
//
// Scene file (the character model's instance, with these added to its root):
//   {"type": "Player", "animator": "<the model>", "sword": ".../HandR/Sword",
//    "rightHandTransform": ".../HandR", "leftHandTransform": ".../HandL",
//    "fireVFX": ..., "rasenganVFX": ..., "turnadoVFX": ..., ...}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "game/combat/ability_manger.h"
#include "engine/core/type_registry.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/capsule_collider.h"
#include "game/core/class_instance.h"
#include "game/core/notification.h"

#include <functional>

namespace sr::game {

class GameManager;
class TimeScaler;

class Player : public Component {
 public:
  static constexpr const char* TypeName = "Player";
  static void reflect(TypeBuilder<Player>& t);

  // Spin rate in degrees per second of game time: a full turn takes 0.36 s.
  static constexpr float ROTATE_SPEED = 1000;
  // Game time between the death and the failed panel.
  static constexpr float FailedPanelDelaySeconds = 2;
  // Game time between the end of an emptied encounter and the clones' removal.
  static constexpr float ResumeDelaySeconds = 0.5f;

  // The first Player created in the loaded level, or nullptr.
  static Player* instance(Engine& engine) { return classInstance<Player>(engine); }

  // ---- scene values (all optional)
  ComponentHandle<Animator> animator;
  ComponentHandle<ParticleEmitter> addAbilityVFX;  // played when a door grants an ability
  // The ability effects. fireVFX and rasenganVFX start when their objects are shown (and end
  // when hidden); the others are played and stopped.
  ComponentHandle<ParticleEmitter> fireVFX;
  ComponentHandle<ParticleEmitter> shadowCloneVFX;
  ComponentHandle<ParticleEmitter> rasenganVFX;
  ComponentHandle<ParticleEmitter> rasenganShurikenVFX;
  ComponentHandle<ParticleEmitter> swordRotateVFX;
  ComponentHandle<ParticleEmitter> swordAttack1VFX;
  ComponentHandle<ParticleEmitter> turnadoVFX;
  ObjectHandle rightHandTransform;  // where the final fight's punch effects appear
  ObjectHandle leftHandTransform;
  ObjectHandle sword;  // shown by the sword abilities, hidden on returning to running

  // ---- state that other components read and write
  // The character's own capsule collider, found at creation; switched off at death, so no
  // gem, door or obstacle reacts to the character any more.
  ComponentHandle<CapsuleCollider> playerCollider;
  // An ability attack is under way: touching enemies die. Set by the attack manager, cleared
  // when an encounter starts and by attackFinished().
  bool isAttacking = false;
  bool rightHand = true;      // the hand of the next final-fight punch; true: right
  float finalHealth = 0;      // the final fight's health
  bool canAttack = true;      // read by the final fight
  bool rotateAnimation = false;  // the spin switch

  // ---- health
  float health() const { return health_; }
  // Stores `value`. 0 or less is the death: collider off, playerKilled set, what is left of
  // the last encounter's group and every clone destroyed, "Die" set, and ShowFailedPanel
  // called by name 2 s of game time later.
  void setHealth(float value);

  // ---- encounters
  // On: the character's and every clone's animation speed = scaleAmount, the runner's speed =
  // the container's original speed x scaleAmount. Off: animation speeds 1, original speed.
  // Run on every switch of the time scaler (its slowMotionSwitched).
  void slowMotion(bool enable, float scaleAmount);
  // The character left an enemy group's volume: not attacking, the effects hidden or
  // stopped (shadowCloneVFX and addAbilityVFX are left alone), every clone's attack finished,
  // plain running.
  void attackFinished();
  // Starts the resume routine: sign buttons hidden; 0.5 s later the container runs again,
  // every clone is removed and the character runs.
  void resumePlay();
  // The HUD's failed panel (called by name after the death).
  void showFailedPanel();

  // ---- the ability attacks (player_attacks.cpp), one per ability; the attack manager calls
  // the current ability's after its third sign. Each sets the character's pose and effect,
  // then hands the attack on to every clone where the ability has a part for them. None waits
  // or times anything: the look lasts until attackFinished().
  void fireAttack();              // "Fire Attack" logged, fire shown, torch run; clones too
  void swordRotateAttack();       // spinning sword; clones too
  void rasenganShurikenAttack();  // the shuriken, magic run; clones untouched
  void shadowCloneAttack();       // the burst, and skillAmount more agents
  void turnadoAttack();           // the spinning wind; clones too
  void rasenganAttack();          // the orb shown, torch run; clones too
  void swordAttack1Attack();      // sword lightning, torch run; clones too

  // ---- animation states (each sets only the parameters it names)
  // Back to plain running: "Run" on, the other running poses off, the spin off (the
  // character keeps its yaw until the steering sets the next), the sword hidden.
  void runAnimation();
  void runWithMagicAnimation();
  void runWithTorchAnimation();
  void idleAnimation();
  void swordPosAnimation();  // the sword shown and the spin on
  void turnadoAnimation();   // the spin on
  void fireAttackAnimation();
  void sealedAttackAnimation();
  void shadowCloneAnimation();
  // Nothing while the attack manager is attacking; else "Hit1" or "Hit2" at even odds.
  void hitAnimation();

  // ---- the final fight
  // The fighting stance: "IdleFight" on.
  void idleFightAnimation();
  // "PunchRight" when rightHand, else "PunchLeft".
  void punchAnimation();
  // The finishing kick: "MmaKick".
  void kick();
  // The level's boss hands over what a landed punch and the kick event do (it lives in a
  // folder above this one); without it both only leave a trace line.
  std::function<void()> finalPunchLanded;
  std::function<void()> finalKickLanded;
  // A landed punch of the character, after its effect, sound and hand flip.
  void attackToFinalEnemy();
  // The finishing kick has landed: the freeze before the launch.
  void finishHim();

  void onCreate() override;
  // Hands the character over to the level's attack manager as its fighter (player_attacks.cpp).
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;
  // An enemy ("Enemy" tag) that enters the character's collider dies (its Enemy's kill()) if
  // the character is attacking; otherwise the slow motion ends and the character dies. Other tags: nothing.
  void onTriggerEnter(Collider& other) override;

 private:
  // The attack operation of `ability`; nothing for a value outside the enumeration.
  void perform(AbilityManger::AbilityType ability);
  // Hands the steering (SwerveMove) this character to turn, and when to leave it alone.
  void rideSteering();
  Routine resumeRoutine();
  void die();
  // Ends an encounter whose group emptied while it waited for the signs.
  void endEmptiedEncounter();

  float health_ = 0;
  ComponentHandle<GameManager> subscribedTo_;
  Notification::SubscriptionId startSubscription_ = 0;
  ComponentHandle<TimeScaler> scaledBy_;
  Notification::SubscriptionId slowMotionSubscription_ = 0;
};

}  // namespace sr::game
