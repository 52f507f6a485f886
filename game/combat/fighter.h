#pragma once
// Fighter: the character as the combat sees it. The combat reads no folder above it, so the
// character hands itself over to the level's attack manager before its first frame
// (AttackManager::carry, Player does), with what the encounter, the enemies, the doors and the
// agents ask of it. Without a fighter an encounter still runs its signs and timer, enemies
// stand still and doors grant their abilities without the gain effect. An empty function
// does nothing.

#include "engine/core/handle.h"
#include "game/combat/ability_manger.h"

#include <functional>

namespace sr::game {

struct Fighter {
  ObjectHandle character;                                   // enemies run at it, agents turn with it
  std::function<void(bool)> setAttacking;                   // touching enemies die while it attacks
  std::function<void(AbilityManger::AbilityType)> perform;  // the ability's attack operation
  std::function<void()> attackFinished;                     // it left a group's volume
  std::function<void()> abilityGained;                      // a door granted an ability: its gain effect
};

}  // namespace sr::game
