/*
 * Converts themes to and from text through the EnumNames table, which every function here reads.
 */
#include "game/core/game_name.h"

#include <cctype>

namespace sr::game {

const char* gameNameText(GameName name) {
  // The enumerator's value is the index, so the table must keep enumerator order: Brakka = 1 reads
  // names[1].
  return EnumNames<GameName>::names[static_cast<std::size_t>(name)];
}

std::optional<GameName> gameNameFromText(std::string_view text) {
  const auto& names = EnumNames<GameName>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string_view candidate = names[i];
    // Equal lengths keep candidate[c] in range below and stop a prefix such as "ten" from
    // matching.
    if (candidate.size() != text.size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < text.size() && same; ++c)
      same = std::tolower(static_cast<unsigned char>(text[c])) ==
             std::tolower(static_cast<unsigned char>(candidate[c]));
    if (same) return static_cast<GameName>(i);
  }
  return std::nullopt;
}

std::string validGameNames() {
  std::string list;
  for (const char* name : EnumNames<GameName>::names) {
    if (!list.empty()) list += ", ";
    for (const char* c = name; *c; ++c) list += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return list;
}

}  // namespace sr::game
