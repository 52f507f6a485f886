#pragma once
// SwipeDetector: turns quick strokes of the primary pointer into calls of operations bound in
// the scene, on a target object (its own object when none is set):
//   swipeOperation  with the direction as text: "Left", "Right", "Up" or "Down"
//   cancelOperation without argument, when a stroke that began is abandoned
//   {"type": "SwipeDetector", "target": "Runner/Steering", "swipeOperation": "OnSwipe",
//    "cancelOperation": "OnSwipeCanceled", "directions": ["Left", "Right"]}
//
// A stroke starts at a press. It has begun once the pointer is startDistance from where it
// went down, and it is a swipe once it is minDistance away within maxSeconds of the press:
// the swipe is reported at once, while the finger is still down, in the direction of the
// longer axis of the move (horizontal on a tie). A begun stroke ends with exactly one call:
// the swipe, or the cancel when the pointer lifts short of minDistance or after maxSeconds
// (a slow drag is cancelled when it ends, not while it goes on), or when the direction is not
// one of `directions`. A tap, or a hold that never
// moves startDistance, calls nothing. The stroke after a swipe waits for the next press.
//
// Distances are in screen widths, so a stroke is the same gesture on every phone; times are
// real seconds, the speed of the hand. Detectors run in the input stage, after the UI's
// presses (InputSystem::detectGestures), in the order they were enabled. Hiding the object
// mid-stroke drops the stroke without a call.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

#include <array>
#include <string>
#include <vector>

namespace sr {

class PointerInput;

enum class SwipeDirection { Left, Right, Up, Down };

template <>
struct EnumNames<SwipeDirection> {
  static constexpr std::array<const char*, 4> names{"Left", "Right", "Up", "Down"};
};

// "Left", "Right", "Up" or "Down".
const char* swipeDirectionName(SwipeDirection direction);

class SwipeDetector : public Component {
 public:
  static constexpr const char* TypeName = "SwipeDetector";
  static void reflect(TypeBuilder<SwipeDetector>& t) {
    t.field("target", &SwipeDetector::target)
        .field("swipeOperation", &SwipeDetector::swipeOperation)
        .field("cancelOperation", &SwipeDetector::cancelOperation)
        .field("directions", &SwipeDetector::directions)
        .field("startDistanceScreenWidths", &SwipeDetector::startDistanceScreenWidths)
        .field("minDistanceScreenWidths", &SwipeDetector::minDistanceScreenWidths)
        .field("maxSeconds", &SwipeDetector::maxSeconds);
  }

  ObjectHandle target;          // none: this detector's own object
  std::string swipeOperation;   // empty: swipes call nothing
  std::string cancelOperation;  // empty: cancels call nothing
  std::vector<SwipeDirection> directions{SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up,
                                         SwipeDirection::Down};
  // 130 pixels on a 1080-pixel-wide screen in at most 0.3 s: a flick, faster than the
  // steady drags that steer, which should not turn into swipes.
  float startDistanceScreenWidths = 0.03f;
  float minDistanceScreenWidths = 0.12f;
  float maxSeconds = 0.3f;

  // Follows the pointer for this frame; `screenWidthPixels` converts the distances and
  // `realTime` (seconds) times the stroke. Called by the input stage only.
  void step(const PointerInput& pointer, float screenWidthPixels, double realTime);

  // A swipe or an abandoned stroke queued by a script (InputSystem::queueSwipe): reported
  // like a judged one, a direction outside `directions` as a cancel. Any stroke in progress
  // goes on. Called by the input stage only.
  void reportScriptedSwipe(SwipeDirection direction);
  void reportScriptedCancel() { reportCancel(); }

  void onEnable() override;
  void onDisable() override;

 private:
  enum class Stroke { None, Pressed, Begun, Finished };

  // Judges the stroke at `position`; `lifted` when the pointer went up at it this frame.
  void judge(Vec2 position, bool lifted, float screenWidthPixels, double realTime);
  void reportSwipe(SwipeDirection direction);
  void reportCancel();
  Object* receiver() const;

  Stroke stroke_ = Stroke::None;
  Vec2 origin_;
  double startTime_ = 0;
};

}  // namespace sr
