#pragma once
// What a key does in play, whichever backend read it: left/right arrows or A/D steer as a
// held drag would (they read on "Mouse X" without pressing the pointer), 1, 2 and 3 press the
// visible sign buttons, space taps the visible tap panel, Enter presses the visible start,
// next-level or replay button, Escape quits (where a backend can quit). Each backend maps its
// own key codes to these actions (the desktop's SDL keys, the browser's key names); steering
// goes to PointerInput::setMouseXFromKeys, presses to the UI's visible buttons
// (key_buttons.h).

namespace sr {

enum class KeyAction { None, SteerLeft, SteerRight, SignButton1, SignButton2, SignButton3, Tap, Confirm, Quit };

// The steering keys held now.
class KeyboardSteering {
 public:
  // A steering key went down or up; other actions are ignored.
  void apply(KeyAction action, bool down) {
    if (action == KeyAction::SteerLeft) left_ = down;
    if (action == KeyAction::SteerRight) right_ = down;
  }
  // -1 left, +1 right, 0 for neither or both.
  float mouseX() const { return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f); }
  // Lets go of both (the window lost focus and will not see the key going up).
  void release() { left_ = right_ = false; }

 private:
  bool left_ = false, right_ = false;
};

// How a key action reads in a log line: "1 (sign button 1)", "Enter (start, next level or
// replay)".
const char* keyActionName(KeyAction action);

}  // namespace sr
