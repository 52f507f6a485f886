#pragma once
// ScriptPlayer: plays an input script (--input) on a run. Pointer events (down, move, up,
// drag) go to the runner's pointer queue, which applies each before the input stage of the
// first frame that ends at or after its time. Button presses and swipes are played between
// frames at the same moment: a press finds the visible button bound to the operation and
// taps the pointer at the centre of its rectangle, so the tap reaches whatever button a
// person's finger would (the topmost one at that point) in that frame's input stage.
//
// Call beforeFrame() before every frame; the run is over when finished() says so.

#include "app/input_script.h"

#include <vector>

namespace sr {
class Engine;
class PointerQueue;
}  // namespace sr

namespace sr::app {

class ScriptPlayer {
 public:
  // Queues the pointer events of `events` on `pointer` at once; keeps the rest.
  ScriptPlayer(Engine& engine, PointerQueue& pointer, const std::vector<InputEvent>& events);

  // Plays the button presses and swipes due in the coming frame.
  void beforeFrame();
  // Every event has been played and the last drag has been released, at game time `now`.
  bool finished(double now) const;

 private:
  void pressButton(const InputEvent& event);
  void swipe(const InputEvent& event);

  Engine& engine_;
  PointerQueue& pointer_;
  std::vector<InputEvent> betweenFrames_;  // buttons and swipes, by time
  std::size_t next_ = 0;
  double pointerEndSeconds_ = 0;
};

}  // namespace sr::app
