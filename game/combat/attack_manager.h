#pragma once
// AttackManager: runs the encounters with enemy groups and offers the kick economy of the
// final fight (game/core/kick_economy.h, where the game manager and the HUD read it too):
// the stored kick level, the price of the next level and the finishing kick's force. The
// encounter (slow motion, sign buttons, hint timer) joins it.
//
// One per level scene, registered at creation when no live one is; reached with
// AttackManager::instance(engine). Created after the game manager, whose theme it reads.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/class_instance.h"
#include "game/core/kick_economy.h"

#include <cstdint>

namespace sr::game {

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

  // ---- kick economy
  // The stored kick level ("KickLevel"), 1 when absent or below 1.
  std::int32_t kickLevel() const;
  // Stores `level` under "KickLevel" at once.
  void setKickLevel(std::int32_t level);
  // The gem price of the next kick level: 50 x kickLevel().
  std::int32_t kickUpgradeCost() const;
  // The finishing kick's force: BaseForce x kickLevel(), an integer product as a float.
  float finalEnemyForce() const;

  // ---- the encounter state others read (the encounter itself joins this component)
  // An encounter waits for its signs: steering is frozen and the hint timer runs.
  bool inSlowMotion = false;
  // The enemy group of the current or last encounter; empty before the first.
  ObjectHandle enemiesParent;

  // ---- the encounter's buttons
  ComponentHandle<Button> hintButton;  // the timed hint; its image is the timer
  ObjectHandle tenvarAttackButtons;    // the three sign buttons of each theme
  ObjectHandle brakkaAttackButtons;
  // Read by the hit reactions of the character and its clones, which do nothing while it
  // is set. Nothing in the game changes it.
  bool isAttacking = false;

  // Shows or hides the hint button and the active theme's sign buttons (the other theme's
  // are left alone).
  void activeAttackButtons(bool active);
  // Ends the slow motion: the timer full, the buttons hidden, normal speeds again.
  void exitSlowMotion();

  void onCreate() override;

 private:
  ComponentHandle<Image> hintButtonImage;  // taken from the hint button at creation
};

}  // namespace sr::game
