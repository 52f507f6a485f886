#pragma once
// ScriptedInput: plays the input script's button presses and swipes inside the frame, at the
// start of the per-frame stage, as a tap on a real button would arrive; a scene load a press
// asks for then happens at the end of that frame like any other. Pointer events of the script
// go to the headless runner instead, which applies them before the frame's input stage.
//
// The app adds it to a surviving object of its own before the boot scene loads, so it is the
// first component of the run and its per-frame hook runs before the level's.

#include "app/input_script.h"
#include "engine/core/component.h"

#include <vector>

namespace sr::app {

class ScriptedInput : public Component {
 public:
  static constexpr const char* TypeName = "ScriptedInput";

  // Keeps the button and swipe events of `events` (the others are the runner's).
  void setEvents(const std::vector<InputEvent>& events);
  // Every kept event has been played.
  bool finished() const { return next_ >= events_.size(); }

  void onCreate() override;
  void update() override;

 private:
  void play(const InputEvent& event);
  void pressButton(const InputEvent& event);

  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace sr::app
