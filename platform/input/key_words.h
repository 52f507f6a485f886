#pragma once
// The words input scripts use for the keys that press buttons ("T key Enter"), so a recorded
// key press replays through the same button lookup (key_buttons.h) as the key did.

#include "platform/input/key_action.h"

#include <optional>
#include <string_view>

namespace sr {

// "1", "2", "3", "space", "Enter"; nullptr for an action that presses no button.
const char* keyScriptWord(KeyAction action);
// The action a script word names; nullopt for any other word.
std::optional<KeyAction> keyActionFromScriptWord(std::string_view word);
// The words, for a refusal: "1, 2, 3, space or Enter".
const char* keyScriptWords();

}  // namespace sr
