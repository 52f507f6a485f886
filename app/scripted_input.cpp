/*
 * Keeps the button and swipe events of a script and steps through them by game time with one
 * cursor, writing a log line for each as it falls due. setEvents() fills the list and rewinds the
 * cursor, and update() moves it on.
 */
#include "app/scripted_input.h"

#include "engine/core/engine.h"

namespace sr::app {

void ScriptedInput::setEvents(const std::vector<InputEvent>& events) {
  events_.clear();
  // The given order is kept, and update() stops at the first event not yet due, so `events` must
  // come sorted by time: given 2.0 then 1.0, the second waits until 2.0.
  for (const InputEvent& e : events)
    if (e.verb == InputEvent::Verb::Button || e.verb == InputEvent::Verb::Swipe ||
        e.verb == InputEvent::Verb::SwipeCancel)
      events_.push_back(e);
  next_ = 0;
}

void ScriptedInput::onCreate() { engine().world().markSurvivesLoads(object()); }

// Several events due in one frame play in list order.
void ScriptedInput::update() {
  // The frame's game time is its end time: an event belongs to the first frame that ends at
  // or after it, as the runner's pointer events do.
  const double now = engine().clock().gameTime() + 1e-9;
  while (next_ < events_.size() && events_[next_].atSeconds <= now) play(events_[next_++]);
}

void ScriptedInput::play(const InputEvent& event) {
  switch (event.verb) {
    case InputEvent::Verb::Button: pressButton(event); break;
    case InputEvent::Verb::Swipe:
    case InputEvent::Verb::SwipeCancel:
      engine().log().info("input: line " + std::to_string(event.line) + ": " +
                          (event.verb == InputEvent::Verb::Swipe ? "swipe " + event.direction : std::string("swipe-cancel")) +
                          " skipped: this build has no swipe detector yet");
      break;
    default: break;
  }
}

void ScriptedInput::pressButton(const InputEvent& event) {
  engine().log().info("input: line " + std::to_string(event.line) + ": no visible button bound to " +
                      describeButton(event.operation, event.argument) +
                      "; press skipped (this build has no UI buttons yet)");
}

}  // namespace sr::app
