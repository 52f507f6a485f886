/*
 * Finds the record a door shows by searching two parallel lists.
 */
#include "game/combat/door_manager.h"

#include "engine/runtime/engine.h"

namespace sr::game {

DoorManager* DoorManager::instance(Engine& engine) { return engine.instances().get<DoorManager>(); }

void DoorManager::onCreate() { engine().instances().registerIfVacant(*this); }

const DoorUI* DoorManager::getDoorUI(AbilityManger::AbilityType type) const {
  // The first match decides: a type at position 2 with only two records gives nullptr.
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i] == type) return i < doorUIs.size() ? &doorUIs[i] : nullptr;
  return nullptr;
}

}  // namespace sr::game
