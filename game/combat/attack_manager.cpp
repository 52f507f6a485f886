#include "game/combat/attack_manager.h"

#include "engine/core/engine.h"
#include "game/core/store_keys.h"

namespace sr::game {

AttackManager* AttackManager::instance(Engine& engine) { return engine.instances().get<AttackManager>(); }

void AttackManager::onCreate() { engine().instances().registerIfVacant(*this); }

std::int32_t AttackManager::kickLevel() const {
  return engine().store().getInt(StoreKeys::KickLevel, StoreKeys::KickLevelDefault);
}

void AttackManager::setKickLevel(std::int32_t level) { engine().store().setInt(StoreKeys::KickLevel, level); }

std::int32_t AttackManager::kickUpgradeCost() const { return KickPricePerLevel * kickLevel(); }

float AttackManager::finalEnemyForce() const { return static_cast<float>(BaseForce * kickLevel()); }

}  // namespace sr::game
