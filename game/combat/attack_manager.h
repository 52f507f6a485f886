#pragma once
// AttackManager: runs the encounters with enemy groups and owns the kick economy of the final
// fight.
//
// The encounter. The character entering a group's volume calls enterSlowMotion: the action
// slows (TimeScaler), the active theme's three sign buttons and the hint button appear, and
// the hint shows the first sign of the current ability's combination (AbilityManger). The
// hint button's image is the timer: it drains by hintProgressSpeed per second of game time
// (slow motion does not slow it) and takes its colour from the HUD's healtGradient. Each
// correct sign refills it and moves to the next; the third fires the current ability
// (attack: the character's ability operation with its sound, the character attacking, the
// group sent at it, normal speed again). A wrong sign pops the false image and costs time.
// When the timer runs out, the group runs at a character that is not attacking, and the
// first enemy to touch it kills it (Player).
//
// With no ability gained yet, or one the theme cannot fire, there is no combination: the hint
// shows the HUD's unknownHand, no sign is right, and the encounter is lost when the timer runs
// out.
//
// The kick economy of the final fight is offered here too (game/core/kick_economy.h, where the
// game manager and the HUD read it): the stored kick level, the price of the next level and the
// finishing kick's force.
//
// One per level scene, registered at creation when no live one is; reached with
// AttackManager::instance(engine). Created after the game manager, whose theme it reads.
// Frame: update() drains the timer and sets each step's hint while an encounter waits.
// --trace logs every step of an encounter as it begins, with the sign it expects.
//
//   {"type": "AttackManager", "hintButton": "Canvas/Encounter/Hint",
//    "hintButtonHintImage": "Canvas/Encounter/Hint/Sign", "hintButtonCorrectImage": ...,
//    "hintButtonFalseImage": ..., "tenvarAttackButtons": "Canvas/Encounter/TenvarSigns",
//    "brakkaAttackButtons": "Canvas/Encounter/BrakkaSigns", "hintProgressSpeed": 2,
//    "hitLayer": ["Enemy"]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/layer_field_codecs.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/ability_manger.h"
#include "game/combat/fighter.h"
#include "game/core/class_instance.h"
#include "game/core/kick_economy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sr::game {

class EnemiesParent;

class AttackManager : public Component {
 public:
  static constexpr const char* TypeName = "AttackManager";
  static void reflect(TypeBuilder<AttackManager>& t);

  // The registered manager of the loaded level, or nullptr.
  static AttackManager* instance(Engine& engine) { return classInstance<AttackManager>(engine); }

  // Kick force per kick level.
  static constexpr std::int32_t BaseForce = KickEconomy::BaseForce;
  // Gems per kick level in the price of the next level.
  static constexpr std::int32_t KickPricePerLevel = KickEconomy::PricePerLevel;
  // The sealing attack's sweep: a sphere of this radius, from the character's z along +z.
  static constexpr float SealRadius = 20;
  static constexpr float SealDistance = 50;
  // The feedback pops: up to full size, a pause, back to nothing.
  static constexpr float PopGrowSeconds = 0.2f;
  static constexpr float PopHoldSeconds = 0.1f;
  static constexpr float PopShrinkSeconds = 0.2f;
  static constexpr int StepCount = 3;

  // ---- scene values
  LayerMask hitLayer = LayerMask::none();   // what the sealing attack sweeps
  ComponentHandle<Button> hintButton;       // the timed hint; its own image is the timer
  ComponentHandle<Image> hintButtonHintImage;     // shows the sign expected next
  ComponentHandle<Image> hintButtonCorrectImage;  // pops after a correct sign
  ComponentHandle<Image> hintButtonFalseImage;    // pops after a wrong sign
  float hintProgressSpeed = 2;  // timer fill drained per second of game time (full is 1)
  ObjectHandle tenvarAttackButtons;  // the three sign buttons of each theme
  ObjectHandle brakkaAttackButtons;
  // Read by the hit reactions of the character and its clones, which do nothing while it
  // is set. Nothing in the game changes it.
  bool isAttacking = false;
  int skillAmount = 5;  // agents a shadow-clone ability spawns; most enemies a seal takes

  // ---- the encounter's state (others read it)
  // An encounter waits for its signs: steering is frozen and the timer runs.
  bool inSlowMotion = false;
  // The enemy group of the current or last encounter; empty before the first.
  ObjectHandle enemiesParent;
  std::string currentAbilityStr;  // the combination of this encounter; empty: none known
  bool hintButtonInitiated = false;  // this step's hint image is set
  int currentAbilityCurrentButtonNum = 0;  // the sign expected at this step; 0: none
  int hintNumber = 1;  // the step, 1..3

  // ---- what a run did, for its summary
  struct EncounterCounts {
    int started = 0;
    int won = 0;       // the third correct sign fired the ability
    int timedOut = 0;  // the timer ran out
  };
  EncounterCounts encounters;
  int enemiesKilled = 0;  // knocked back, sealed or taken by an agent (not the death's removal)

  // ---- the encounter
  // Starts an encounter with `group` (its volume was entered): step 1, the combination of
  // the current ability, the character not attacking, the buttons shown, slow motion on. The
  // timer starts from where the last encounter left it. No guard: a second group's volume
  // during an encounter restarts it with that group.
  void enterSlowMotion(EnemiesParent& group);
  // One press of sign button `buttonNum` (1..3): the click; a correct sign refills the timer
  // and moves on (the third fires the ability), a wrong one pops the false image.
  void attackButton(int buttonNum);
  // Fires `ability`: its log line, the character's operation and its sound, the character
  // attacking, the group at the character, slow motion off.
  void attack(AbilityManger::AbilityType ability);
  // Ends the slow motion: the timer full, the buttons hidden, normal speeds again.
  void exitSlowMotion();
  // Shows or hides the hint button and the active theme's sign buttons (the other theme's
  // are left alone).
  void activeAttackButtons(bool active);
  // Seals up to skillAmount enemies (at least one) that a sphere of radius 20 meets from the
  // track's centre line at the character's z over 50 m ahead, on hitLayer, nearest first.
  void sealedAttack();
  // Public and empty, as scenes may bind them.
  void turnadoAttack() {}
  void gunAttack() {}

  // ---- the character (Fighter): handed over by the character before its first frame
  void carry(Fighter fighter) { fighter_ = std::move(fighter); }
  const Fighter& fighter() const { return fighter_; }
  // The character's object, or nullptr (none handed over, or gone).
  Object* character() const { return fighter_.character.get(); }

  // The timer: 1 full, 0 run out. The hint button's image shows it.
  float timerFill() const { return fill_; }
  void setTimerFill(float fill);  // kept within 0..1

  // ---- kick economy
  // The stored kick level ("KickLevel"), 1 when absent or below 1.
  std::int32_t kickLevel() const;
  // Stores `level` under "KickLevel" at once.
  void setKickLevel(std::int32_t level);
  // The gem price of the next kick level: 50 x kickLevel().
  std::int32_t kickUpgradeCost() const;
  // The finishing kick's force: BaseForce x kickLevel(), an integer product as a float.
  float finalEnemyForce() const;

  void onCreate() override;
  void update() override;

 private:
  bool tenvarTheme() const;
  void beginStep();
  void pop(const ComponentHandle<Image>& image);

  ComponentHandle<Image> hintButtonImage;  // taken from the hint button at creation
  float fill_ = 1;
  Fighter fighter_;
  std::vector<SweepHit> sealHits_;         // kept, so a seal allocates nothing once grown
};

}  // namespace sr::game
