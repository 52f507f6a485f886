#include "engine/input/input_system.h"

#include "engine/core/clock.h"
#include "engine/input/swipe_detector.h"
#include "engine/render/screen.h"

#include <algorithm>

namespace sr {

void InputSystem::latch() {
  if (mouseXFullScale_ > 0) pointer_.setMouseAxisSensitivity(1.0f / (mouseXFullScale_ * screen_.widthPixels()));
  pointer_.latch(clock_.deltaTime());
}

void InputSystem::detectGestures() {
  if (detectors_.empty()) {
    queued_.clear();
    return;
  }
  // Step a copy: handlers run game code that may show or hide detectors. One removed during
  // the step is skipped (it is no longer in detectors_); one added waits for the next frame.
  stepping_ = detectors_;
  for (const QueuedGesture& g : queued_)
    for (SwipeDetector* d : stepping_) {
      if (std::find(detectors_.begin(), detectors_.end(), d) == detectors_.end()) continue;
      if (g.cancel) d->reportScriptedCancel();
      else d->reportScriptedSwipe(g.direction);
    }
  queued_.clear();
  for (SwipeDetector* d : stepping_) {
    if (std::find(detectors_.begin(), detectors_.end(), d) == detectors_.end()) continue;
    d->step(pointer_, screen_.widthPixels(), clock_.realTime());
  }
}

void InputSystem::queueSwipe(SwipeDirection direction) { queued_.push_back({false, direction}); }

void InputSystem::queueSwipeCancel() { queued_.push_back({true, SwipeDirection::Left}); }

void InputSystem::addSwipeDetector(SwipeDetector& detector) { detectors_.push_back(&detector); }

void InputSystem::removeSwipeDetector(SwipeDetector& detector) {
  detectors_.erase(std::remove(detectors_.begin(), detectors_.end(), &detector), detectors_.end());
}

}  // namespace sr
