#pragma once
// GameSettings: the build's launch defaults, read from "game_settings.json" in the assets
// folder by the app at start-up, before the boot scene loads. The command line overrides
// them. Today the file holds the default theme:
//
//   { "theme": "Tenvar" }    // or "Brakka"

#include "engine/assets/asset_loader.h"
#include "game/core/game_name.h"

#include <optional>
#include <string>

namespace sr::game {

struct GameSettings {
  static constexpr const char* AssetPath = "game_settings.json";
  GameName theme = GameName::Tenvar;
};

// Reads the settings file. A missing or bad file returns nullopt with `error` naming the file,
// the position and the field ("assets/game_settings.json:2:13: theme: expected one of
// \"Tenvar\" \"Brakka\", got \"x\"").
std::optional<GameSettings> readGameSettings(const AssetLoader& assets, std::string* error);

}  // namespace sr::game
