#pragma once
// Playing with the keyboard on a desktop: left/right arrows or A/D steer as a held drag
// would (they read on "Mouse X" without pressing the pointer), 1, 2 and 3 press the visible
// sign buttons, space taps the visible tap panel, Enter presses the visible start,
// next-level or replay button, Escape quits. The desktop loop maps each SDL key event to an
// action here and acts on it: steering goes to PointerInput::setMouseXFromKeys, presses to
// the UI's visible buttons (ui_button_keys.h).

#include <SDL2/SDL_keycode.h>

namespace sr {

enum class KeyAction { None, SteerLeft, SteerRight, SignButton1, SignButton2, SignButton3, Tap, Confirm, Quit };

// The action of a key; None for keys that do nothing.
KeyAction keyActionOf(SDL_Keycode key);

// The steering keys held now.
class KeyboardSteering {
 public:
  // A steering key went down or up; other actions are ignored.
  void apply(KeyAction action, bool down);
  // -1 left, +1 right, 0 for neither or both.
  float mouseX() const { return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f); }
  // Lets go of both (the window lost focus and will not see the key going up).
  void release() { left_ = right_ = false; }

 private:
  bool left_ = false, right_ = false;
};

}  // namespace sr
