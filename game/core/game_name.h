#pragma once
// GameName: the two character themes the game is built in. Every theme-dependent choice
// compares the game manager's gameName with Tenvar and takes the Brakka branch otherwise.
// Scenes write the theme by name ("Tenvar"); the command line spells it in lower case.

#include "engine/core/field_codec.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sr::game {

enum class GameName { Tenvar = 0, Brakka = 1 };

// "Tenvar" or "Brakka".
const char* gameNameText(GameName name);
// The theme named `text`, in any letter case ("tenvar", "Brakka"); nullopt for anything else.
std::optional<GameName> gameNameFromText(std::string_view text);
// "tenvar, brakka": the names the command line accepts, for messages.
std::string validGameNames();

}  // namespace sr::game

namespace sr {
template <>
struct EnumNames<game::GameName> {
  static constexpr std::array<const char*, 2> names{"Tenvar", "Brakka"};
};
}  // namespace sr
