#pragma once
// AbilityManger: the ability registry of one level scene. It keeps the abilities the
// character has gained from ability doors, in the order gained (the last one is the current
// ability, the only one that can be fired), and the fixed table that maps each three-sign
// combination to an ability in the active theme. The attack manager asks it for the current
// ability's combination when an encounter starts and for the current ability when the third
// sign is entered; the swerve steering reads the current ability while the character attacks.
//
// One per level scene, registered at creation when no live one is (reach it with
// AbilityManger::instance(engine)). Everything is set up in the created hook; a scene load
// makes a fresh registry with an empty list, so abilities never carry over.
//
// Theme: the registry reads the theme once, when it is created: the level's game manager's
// gameName (the manager is created first), or its own scene value `gameName` in a scene
// without a game manager (tools and tests).
//
// Scene fields:
//   {"type": "AbilityManger", "gameName": "Brakka"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"
#include "game/core/game_name.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sr::game {

class AbilityManger : public Component {
 public:
  static constexpr const char* TypeName = "AbilityManger";
  static void reflect(TypeBuilder<AbilityManger>& t);

  // The eight abilities; each theme can fire six of them. The names are also the texts of
  // the doors' and the attack manager's log lines.
  enum class AbilityType : std::int32_t {
    Fire = 0,
    SwordRotate = 1,
    RasenganShuriken = 2,
    TenvarShadowClone = 3,
    Turnado = 4,
    Rasengan = 5,
    SwordAttack1 = 6,
    BrakkaShadowClone = 7,
  };
  // The sign buttons pass their number (1, 2, 3) instead; kept for scenes that name it.
  enum class ButtonName : std::int32_t {};

  // A combination: three characters, each the number ("1", "2", "3") of the sign button to
  // press at that step, and the ability it fires.
  using Combination = std::pair<std::string, AbilityType>;

  // The registry of the loaded level, or nullptr (none loaded, or destroyed with its scene).
  static AbilityManger* instance(Engine& engine) { return classInstance<AbilityManger>(engine); }

  // The combination table of `theme`, in its search order: the four shared by both themes
  // ("213", "231", "312", "321"), then "123" and "132", which fire Fire and
  // TenvarShadowClone in Tenvar and SwordAttack1 and BrakkaShadowClone in any other theme.
  static std::vector<Combination> abilityAttackMapFor(GameName theme);

  // ---- scene values
  GameName gameName = GameName::Tenvar;  // the theme when no game manager provides one

  // ---- the gained abilities, oldest first. Doors append; entries are never removed and
  // may repeat. Whatever a scene stores here is discarded when the registry is created.
  std::vector<AbilityType> currentAbilities;
  void addAbility(AbilityType ability) { currentAbilities.push_back(ability); }

  // The ability gained last; nullopt before the first door (then there is nothing to fire).
  std::optional<AbilityType> currentAbility() const;
  // The combination of the current ability in this registry's theme; nullopt when it has
  // none there (SwordAttack1 in a Tenvar level) or no ability has been gained yet. An
  // encounter without a combination can only time out.
  std::optional<std::string> getCurrentAbilityStr() const;

  // The table built when the registry was created, in search order.
  const std::vector<Combination>& abilityAttackMap() const { return abilityAttackMap_; }

  void onCreate() override;

 private:
  std::vector<Combination> abilityAttackMap_;
};

// "Fire", "SwordRotate", ... for log lines.
const char* abilityTypeName(AbilityManger::AbilityType ability);

}  // namespace sr::game

namespace sr {
template <>
struct EnumNames<game::AbilityManger::AbilityType> {
  static constexpr std::array<const char*, 8> names{"Fire",    "SwordRotate", "RasenganShuriken", "TenvarShadowClone",
                                                    "Turnado", "Rasengan",    "SwordAttack1",     "BrakkaShadowClone"};
};
}  // namespace sr
