#include "engine/input/swipe_detector.h"

#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>

namespace sr {

const char* swipeDirectionName(SwipeDirection direction) {
  return EnumNames<SwipeDirection>::names[static_cast<std::size_t>(direction)];
}

void SwipeDetector::onEnable() { engine().input().addSwipeDetector(*this); }

void SwipeDetector::onDisable() {
  stroke_ = Stroke::None;
  engine().input().removeSwipeDetector(*this);
}

void SwipeDetector::step(const PointerInput& pointer, float screenWidthPixels, double realTime) {
  if (pointer.pressedThisFrame()) {
    stroke_ = Stroke::Pressed;
    origin_ = pointer.pressPosition();
    startTime_ = realTime;
  }
  // A press and its release between two frames is judged in one go, at the release point.
  if (stroke_ == Stroke::Pressed || stroke_ == Stroke::Begun)
    judge(pointer.position(), !pointer.held(), screenWidthPixels, realTime);
  if (!pointer.held()) stroke_ = Stroke::None;
}

void SwipeDetector::judge(Vec2 position, bool lifted, float screenWidthPixels, double realTime) {
  Vec2 move = position - origin_;
  float distance = move.length();
  bool late = realTime - startTime_ > static_cast<double>(maxSeconds);
  // A distance of zero is never a stroke, whatever the thresholds say.
  // A stroke that reaches minDistance too late is no swipe; it is settled when the finger
  // lifts, like any abandoned stroke (below).
  if (!late && distance > 0 && distance >= minDistanceScreenWidths * screenWidthPixels) {
    stroke_ = Stroke::Finished;
    SwipeDirection direction = std::fabs(move.x) >= std::fabs(move.y)
                                   ? (move.x < 0 ? SwipeDirection::Left : SwipeDirection::Right)
                                   : (move.y < 0 ? SwipeDirection::Up : SwipeDirection::Down);  // y grows down
    if (std::find(directions.begin(), directions.end(), direction) != directions.end()) reportSwipe(direction);
    else reportCancel();
    return;
  }
  if (stroke_ == Stroke::Pressed && distance > 0 && distance >= startDistanceScreenWidths * screenWidthPixels)
    stroke_ = Stroke::Begun;
  // Only the lift abandons a stroke: steering is a long slow drag, and a cancel while the
  // finger still moves would cut its steering short in mid-drag.
  if (stroke_ == Stroke::Begun && lifted) {
    stroke_ = Stroke::Finished;
    reportCancel();
  } else if (stroke_ == Stroke::Pressed && late) {
    stroke_ = Stroke::Finished;  // held still: no stroke at all
  }
}

void SwipeDetector::reportScriptedSwipe(SwipeDirection direction) {
  if (std::find(directions.begin(), directions.end(), direction) != directions.end()) reportSwipe(direction);
  else reportCancel();
}

Object* SwipeDetector::receiver() const {
  // A handle never set has no world; one whose object was destroyed has a world and no object.
  if (!target.world()) return &object();
  return target.get();
}

void SwipeDetector::reportSwipe(SwipeDirection direction) {
  Log& log = engine().log();
  const char* name = swipeDirectionName(direction);
  log.trace("input: swipe " + std::string(name) + " (" + object().path() + ")");
  Object* to = receiver();
  if (!swipeOperation.empty() && to) sendOperation(*to, swipeOperation, std::string(name), log);
}

void SwipeDetector::reportCancel() {
  Log& log = engine().log();
  log.trace("input: swipe canceled (" + object().path() + ")");
  Object* to = receiver();
  if (!cancelOperation.empty() && to) sendOperation(*to, cancelOperation, OperationArgument{}, log);
}

}  // namespace sr
