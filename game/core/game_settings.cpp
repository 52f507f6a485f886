/*
 * Turns the settings JSON into a GameSettings, stopping at the first problem with a message that
 * carries its position. The root must be an object, and a key other than theme is refused, so a
 * misspelt key cannot pass unnoticed as the default.
 */
#include "game/core/game_settings.h"

#include "engine/core/field_codec.h"

namespace sr::game {

std::optional<GameSettings> readGameSettings(const AssetLoader& assets, std::string* error) {
  std::string why;
  auto fail = [&](std::string message) -> std::optional<GameSettings> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  auto document = assets.readJson(GameSettings::AssetPath, &why);
  if (!document) return fail(why);
  const nlohmann::json& root = document->root();
  if (!root.is_object())
    return fail(document->where(root) + ": expected {\"theme\": \"Tenvar\" or \"Brakka\"}, got " + describeJson(root));
  GameSettings settings;
  // An empty object skips this loop and keeps the default, Tenvar.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "theme")
      return fail(document->where(it.value()) + ": unknown key \"" + it.key() + "\" (expected theme)");
    const nlohmann::json& value = it.value();
    std::optional<GameName> theme;
    // The match is exact, unlike gameNameFromText: "tenvar" is refused here.
    if (value.is_string())
      for (std::size_t i = 0; i < EnumNames<GameName>::names.size(); ++i)
        if (value.get<std::string>() == EnumNames<GameName>::names[i]) theme = static_cast<GameName>(i);
    if (!theme)
      return fail(document->where(value) + ": theme: expected \"Tenvar\" or \"Brakka\", got " + describeJson(value));
    settings.theme = *theme;
  }
  return settings;
}

}  // namespace sr::game
