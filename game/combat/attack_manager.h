#pragma once
// AttackManager: runs the encounters with enemy groups and owns the kick economy of the final
// fight. This file holds the kick economy: the kick level lives in the preference store and
// is read from it on every use (never cached, so a purchase, the button labels and the kick
// force always agree with what a restart would see), the price of the next level and the
// finishing kick's force. The encounter (slow motion, sign buttons, hint timer) joins it.
//
// One per level scene, registered at creation when no live one is; reached with
// AttackManager::instance(engine). Created after the game manager, whose theme it reads.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <cstdint>

namespace sr::game {

class AttackManager : public Component {
 public:
  static constexpr const char* TypeName = "AttackManager";

  // The registered manager of the loaded level, or nullptr.
  static AttackManager* instance(Engine& engine);

  // Kick force per kick level.
  static constexpr std::int32_t BaseForce = 10;
  // Gems per kick level in the price of the next level.
  static constexpr std::int32_t KickPricePerLevel = 50;

  // ---- kick economy
  // The stored kick level ("KickLevel"), 1 when absent.
  std::int32_t kickLevel() const;
  // Stores `level` under "KickLevel" at once.
  void setKickLevel(std::int32_t level);
  // The gem price of the next kick level: 50 x kickLevel().
  std::int32_t kickUpgradeCost() const;
  // The finishing kick's force: BaseForce x kickLevel(), an integer product as a float.
  float finalEnemyForce() const;

  void onCreate() override;
};

}  // namespace sr::game
