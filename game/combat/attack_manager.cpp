#include "game/combat/attack_manager.h"

#include "engine/core/engine.h"
#include "game/core/store_keys.h"
#include "game/core/stored_int.h"

namespace sr::game {

AttackManager* AttackManager::instance(Engine& engine) { return engine.instances().get<AttackManager>(); }

void AttackManager::onCreate() { engine().instances().registerIfVacant(*this); }

std::int32_t AttackManager::kickLevel() const {
  return engine().store().getInt(StoreKeys::KickLevel, StoreKeys::KickLevelDefault);
}

void AttackManager::setKickLevel(std::int32_t level) { engine().store().setInt(StoreKeys::KickLevel, level); }

std::int32_t AttackManager::kickUpgradeCost() const {
  return saturatedInt(static_cast<std::int64_t>(KickPricePerLevel) * kickLevel());
}

float AttackManager::finalEnemyForce() const {
  // An integer product, then a float: 10, 20, 30 ... (64 bits, as the level comes from the store).
  return static_cast<float>(static_cast<std::int64_t>(BaseForce) * kickLevel());
}

}  // namespace sr::game
