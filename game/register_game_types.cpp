#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/ability_manger.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/core/launch_theme.h"
#include "game/core/loader.h"
#include "game/core/preferences_manager.h"
#include "game/finale/score_tower_generator.h"
#include "game/ui/ui_manager.h"

namespace sr::game {

// One line per game component, grouped by subsystem folder.
void registerGameTypes(TypeRegistry& registry) {
  // core
  registry.add<GameManager>();
  registry.add<Loader>();
  registry.add<PreferencesManager>();
  registry.add<LaunchTheme>();
  // combat
  registry.add<AbilityManger>();
  registry.add<AttackManager>();
  // finale
  registry.add<ScoreTowerGenerator>();
  // ui
  registry.add<UIManager>();
}

}  // namespace sr::game
