#pragma once
// LaunchTheme: the theme chosen when the app starts (its --theme option or the game settings
// file), carried across scene loads to every level's game manager, which takes it as its
// gameName at creation. The app adds it to an object of its own before the boot scene loads;
// without one (tests, tools), the game manager keeps the gameName its scene gives, so the
// scenes stay the only other source of the theme.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"
#include "game/core/game_name.h"

namespace sr::game {

class LaunchTheme : public Component {
 public:
  static constexpr const char* TypeName = "LaunchTheme";
  static void reflect(TypeBuilder<LaunchTheme>& t) { t.field("theme", &LaunchTheme::theme); }

  // The launch theme of this run, or nullptr when none was set.
  static LaunchTheme* instance(Engine& engine) { return classInstance<LaunchTheme>(engine); }
  // Adds a surviving object carrying the theme to the running world; a second call changes
  // the theme of the first. Call before the boot scene loads.
  static LaunchTheme& set(Engine& engine, GameName theme);

  GameName theme = GameName::Tenvar;

  void onCreate() override;
};

}  // namespace sr::game
