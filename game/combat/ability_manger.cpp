/*
 * Builds the theme's table of sign combinations and answers which combination fires the ability
 * gained last. The created hook settles the theme first and then builds the table from it; later
 * lookups read only that table, so changing gameName afterwards does not affect them.
 */
#include "game/combat/ability_manger.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace sr::game {

void AbilityManger::reflect(TypeBuilder<AbilityManger>& t) {
  t.field("gameName", &AbilityManger::gameName).field("currentAbilities", &AbilityManger::currentAbilities);
}

std::vector<AbilityManger::Combination> AbilityManger::abilityAttackMapFor(GameName theme) {
  // Insertion order is the search order of getCurrentAbilityStr.
  std::vector<Combination> map{
      {"213", AbilityType::Turnado},
      {"231", AbilityType::SwordRotate},
      {"312", AbilityType::RasenganShuriken},
      {"321", AbilityType::Rasengan},
  };
  if (theme == GameName::Tenvar) {
    map.emplace_back("123", AbilityType::Fire);
    map.emplace_back("132", AbilityType::TenvarShadowClone);
  } else {
    map.emplace_back("123", AbilityType::SwordAttack1);
    map.emplace_back("132", AbilityType::BrakkaShadowClone);
  }
  return map;
}

void AbilityManger::onCreate() {
  registerClassInstance(*this);
  if (const GameManager* manager = GameManager::instance(engine())) gameName = manager->gameName;
  currentAbilities.clear();
  abilityAttackMap_ = abilityAttackMapFor(gameName);
}

std::optional<AbilityManger::AbilityType> AbilityManger::currentAbility() const {
  if (currentAbilities.empty()) return std::nullopt;
  return currentAbilities.back();
}

std::optional<std::string> AbilityManger::getCurrentAbilityStr() const {
  const std::optional<AbilityType> current = currentAbility();
  if (!current) return std::nullopt;
  // With Rasengan gained last, the scan stops at the fourth entry and returns "321".
  for (const Combination& entry : abilityAttackMap_)
    if (entry.second == *current) return entry.first;
  return std::nullopt;
}

const char* abilityTypeName(AbilityManger::AbilityType ability) {
  const auto& names = EnumNames<AbilityManger::AbilityType>::names;
  const auto index = static_cast<std::size_t>(ability);
  // A negative value becomes a huge index in the cast, so it yields "?" just like one past the
  // end.
  return index < names.size() ? names[index] : "?";
}

}  // namespace sr::game
