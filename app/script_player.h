#pragma once
// ScriptPlayer: plays an input script (--input) on a run. Pointer events (down, move, up,
// drag) go to the runner's pointer queue, which applies each before the input stage of the
// first frame that ends at or after its time. Button presses and swipes are played between
// frames at the same moment: a press finds the visible button bound to the operation and
// taps the pointer at the centre of its rectangle, so the tap reaches whatever button a
// person's finger would (the topmost one at that point) in that frame's input stage. Keys
// press their buttons as the window's keys do; steering and screen lines set the steering
// keys' reading and the screen size before their frame.
//
// A script with "frames" lines gives every frame its recorded time: frameSeconds() says the
// coming frame's, and the backend runs it for that long (a headless run; a window keeps its
// own frame time).
//
// Call beforeFrame() before every frame; the run is over when finished() says so.

#include "app/input_script.h"

#include <vector>

namespace sr {
class Engine;
class InputRecorder;
class PointerQueue;
}  // namespace sr

namespace sr::app {

class ScriptPlayer {
 public:
  // Queues the pointer events of `script` on `pointer` at once; keeps the rest. Positions in
  // fractions of the screen are taken at the screen size in force at their line: the
  // engine's now, then each "screen" line's.
  ScriptPlayer(Engine& engine, PointerQueue& pointer, const InputScript& script);

  // Plays the button presses, keys, swipes and screen and steering lines due in the coming
  // frame.
  void beforeFrame();
  // The time of the frame numbered `index` (from 0): its recorded one, else the backend's.
  float frameSeconds(std::uint64_t index) const;
  // Swipes it plays are also told to `recorder` (nullptr: none); they pass no pointer.
  void recordInto(InputRecorder* recorder) { recorder_ = recorder; }
  // Every event has been played and the last drag has been released, at game time `now`.
  bool finished(double now) const;

 private:
  void pressButton(const InputEvent& event);
  void swipe(const InputEvent& event);
  void pressKey(const InputEvent& event);

  Engine& engine_;
  PointerQueue& pointer_;
  std::vector<InputEvent> betweenFrames_;  // buttons, keys, swipes, steering and screen, by time
  FrameTimeList frameTimes_;
  InputRecorder* recorder_ = nullptr;
  std::size_t next_ = 0;
  double pointerEndSeconds_ = 0;
};

}  // namespace sr::app
