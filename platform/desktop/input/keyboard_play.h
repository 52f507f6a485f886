#pragma once
// Playing with the keyboard on a desktop: SDL's key codes as the key actions of
// platform/input/key_action.h (arrows and A/D, 1 2 3 and the keypad's, space, Enter and the
// keypad's, Escape). The desktop loop maps each SDL key event here and acts on it.

#include "platform/input/key_action.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

namespace sr {

// The action of a key; None for keys that do nothing.
KeyAction keyActionOf(SDL_Keycode key);

// The action a key event presses: the key going down, once. A key held down repeats its down
// event (marked as a repeat) and must not tap again; a key going up presses nothing. Steering
// reads the held keys instead (KeyboardSteering).
KeyAction keyPressOf(const SDL_KeyboardEvent& key);

}  // namespace sr
