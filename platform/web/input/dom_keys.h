#pragma once
// The browser's key names (KeyboardEvent.key: "ArrowLeft", "a", "1", " ", "Enter") as the key
// actions of platform/input/key_action.h, the same keys as on the desktop. Letters count in
// either case (Caps Lock, Shift held). Escape maps to Quit, which a page does not act on: a
// tab is closed by the person, not by the game.

#include "platform/input/key_action.h"

#include <string_view>

namespace sr {

// The action of a key; None for keys that do nothing (which the page then leaves to the
// browser).
KeyAction keyActionOfDomKey(std::string_view key);

}  // namespace sr
