#pragma once
// InputSystem: the engine's input stage, the first stage of Engine::runFrame. It owns the
// pointer (PointerInput: the primary pointer, touches, the "Mouse X" axis, the multi-touch
// switch) and runs the swipe detectors. The frame calls latch() first, so every later stage
// sees this frame's pointer; then the UI takes its presses; then detectGestures() lets each
// enabled SwipeDetector follow the pointer and call its bound operations.
//
// Reached through engine.input() (engine.pointer() is a shortcut to its pointer).

#include "engine/input/pointer_input.h"

#include <vector>

namespace sr {

class Clock;
class Screen;
class SwipeDetector;
enum class SwipeDirection;

class InputSystem {
 public:
  InputSystem(const Clock& clock, const Screen& screen) : clock_(clock), screen_(screen) {}
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  PointerInput& pointer() { return pointer_; }
  const PointerInput& pointer() const { return pointer_; }

  // ---- settings (InputSettings, applied by the Engine at start)
  // The movement in a 60th of a second, in screen widths, that reads 1 on "Mouse X". Once
  // set (> 0), every latch sets the pointer's sensitivity from it and the screen's width, so
  // a drag across the same share of the screen steers alike on a small window and a large
  // phone; 0 (the default) leaves the pointer's own per-pixel sensitivity alone.
  void setMouseXFullScale(float screenWidths) { mouseXFullScale_ = screenWidths; }
  float mouseXFullScale() const { return mouseXFullScale_; }

  // ---- the input stage, in this order
  // Fixes the pointer's state for this frame.
  void latch();
  // Steps every enabled swipe detector, in the order they were enabled. A handler may hide
  // or destroy detectors; one hidden during the step is not stepped after it.
  void detectGestures();

  // ---- scripted gestures (headless input scripts, tests)
  // Queues a swipe that every enabled detector reports in the next gesture step, before it
  // follows the pointer, as if it had judged a stroke in that direction (a detector that does
  // not take the direction reports a cancel, as for a real stroke). No pointer moves, so
  // nothing else sees a stroke. Call between frames.
  void queueSwipe(SwipeDirection direction);
  // Queues an abandoned stroke: every enabled detector reports its cancel.
  void queueSwipeCancel();

  // ---- membership, for SwipeDetector hooks
  void addSwipeDetector(SwipeDetector& detector);
  void removeSwipeDetector(SwipeDetector& detector);
  int swipeDetectorCount() const { return static_cast<int>(detectors_.size()); }

 private:
  const Clock& clock_;
  const Screen& screen_;
  PointerInput pointer_;
  std::vector<SwipeDetector*> detectors_;  // in order of enabling
  std::vector<SwipeDetector*> stepping_;   // the list being stepped; kept to avoid allocating
  struct QueuedGesture {
    bool cancel;
    SwipeDirection direction;  // of a swipe
  };
  std::vector<QueuedGesture> queued_;
  float mouseXFullScale_ = 0;
};

}  // namespace sr
