#pragma once
// TimeScaler: switches the slow motion of an encounter on and off, in one step. The engine's
// time scale is never touched: slow motion is the animation speed of the player, its clones
// and the current enemies, and the forward speed of the container, all at endScale (a
// quarter) while it is on. Timers, waits, tweens and moving obstacles keep their pace, so
// the hint timer of the encounter is not slowed.
//
// The attack manager calls ScaleDown when an encounter begins and ScaleUp when it ends; the
// player calls ScaleUp when its group empties, and so does the model's "ResetTimeScale"
// animation event. Nothing depends on a switch having come before: ScaleUp without a
// ScaleDown just sets the normal speeds again.
//
// The player reacts through slowMotionSwitched, which it subscribes to when it is created
// (the combat folder does not read the player's); the current enemy group's members are
// slowed directly, after the subscribers.
//
// One per level scene, registered at creation when no live one is; reached with
// TimeScaler::instance(engine).
//
//   {"type": "TimeScaler", "endScale": 0.25}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"
#include "game/core/notification.h"

namespace sr::game {

class TimeScaler : public Component {
 public:
  static constexpr const char* TypeName = "TimeScaler";
  static void reflect(TypeBuilder<TimeScaler>& t);

  // The registered time scaler of the loaded level, or nullptr.
  static TimeScaler* instance(Engine& engine) { return classInstance<TimeScaler>(engine); }

  float endScale = 0.25f;  // the slow-motion factor of animations and the runner

  // Raised by every scaleDown() and scaleUp(), before the enemies are slowed or restored;
  // slowMotionOn() tells which of the two it was.
  Notification slowMotionSwitched;
  // The switch of the last scaleDown() (true) or scaleUp() (false); false before either.
  bool slowMotionOn() const { return slowMotionOn_; }

  // Slow motion on: the subscribers (the player: its animation, the runner, its clones) and
  // every member of the current enemy group, if it still exists, at endScale.
  void scaleDown();
  // Slow motion off: the same back to normal (animations at 1, the runner at its original
  // speed).
  void scaleUp();

  void onCreate() override;

 private:
  void apply(bool slow);
  bool slowMotionOn_ = false;
};

}  // namespace sr::game
