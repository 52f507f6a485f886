/*
 * Maps key codes to actions with one switch, and lets a key event through to it only on the first
 * down event.
 */
#include "platform/desktop/input/keyboard_play.h"

namespace sr {

KeyAction keyActionOf(SDL_Keycode key) {
  switch (key) {
    // SDL key codes follow the keyboard layout, so A and D are the keys that type those letters,
    // not fixed positions.
    case SDLK_LEFT:
    case SDLK_a: return KeyAction::SteerLeft;
    case SDLK_RIGHT:
    case SDLK_d: return KeyAction::SteerRight;
    case SDLK_1:
    case SDLK_KP_1: return KeyAction::SignButton1;
    case SDLK_2:
    case SDLK_KP_2: return KeyAction::SignButton2;
    case SDLK_3:
    case SDLK_KP_3: return KeyAction::SignButton3;
    case SDLK_SPACE: return KeyAction::Tap;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyAction::Confirm;
    case SDLK_ESCAPE: return KeyAction::Quit;
    default: return KeyAction::None;
  }
}

KeyAction keyPressOf(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN || key.repeat != 0) return KeyAction::None;
  return keyActionOf(key.keysym.sym);
}

}  // namespace sr
