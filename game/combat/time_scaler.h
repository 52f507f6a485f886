#pragma once
// TimeScaler: switches the slow motion of an encounter on and off, in one step. The engine's
// time scale is never touched: slow motion is the animation speed of the player, its clones
// and the current enemies, and the forward speed of the container, all at endScale (a
// quarter) while it is on. Timers, waits, tweens and moving obstacles keep their pace, so
// the hint timer of the encounter is not slowed.
//
// The attack manager calls ScaleDown when an encounter begins and ScaleUp when it ends; the
// player calls ScaleUp when its group empties, and so does the model's "ResetTimeScale"
// animation event. It keeps no state of its own about being slowed: ScaleUp without a
// ScaleDown just sets the normal speeds again.
//
// One per level scene, registered at creation when no live one is; reached with
// TimeScaler::instance(engine).
//
//   {"type": "TimeScaler", "endScale": 0.25}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

namespace sr::game {

class TimeScaler : public Component {
 public:
  static constexpr const char* TypeName = "TimeScaler";
  static void reflect(TypeBuilder<TimeScaler>& t);

  // The registered time scaler of the loaded level, or nullptr.
  static TimeScaler* instance(Engine& engine) { return classInstance<TimeScaler>(engine); }

  float endScale = 0.25f;  // the slow-motion factor of animations and the runner

  // Slow motion on: the player (its animation, the runner, its clones) and every member of
  // the current enemy group, if it still exists, at endScale.
  void scaleDown();
  // Slow motion off: the same back to normal (animations at 1, the runner at its original
  // speed).
  void scaleUp();

  void onCreate() override;

 private:
  void apply(bool slow);
};

}  // namespace sr::game
