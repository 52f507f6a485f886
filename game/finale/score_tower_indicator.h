#pragma once
// ScoreTowerIndicator: a marker beside the score tower that the scene may raise. MoveTo logs
// "MOVE TO: " with the distance and the marker's current local y run together, then, after
// 1 s, raises the marker's local y by that distance over 2 s (in-out sine). Nothing in the
// game calls it; a button, an animation event or a scene-wired event may:
//   {"name": "Indicator", "components": [{"type": "ScoreTowerIndicator"}]}
//
// One per level scene, registered when created if no live one is; reached with
// ScoreTowerIndicator::instance(engine).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

namespace sr::game {

class ScoreTowerIndicator : public Component {
 public:
  static constexpr const char* TypeName = "ScoreTowerIndicator";
  static void reflect(TypeBuilder<ScoreTowerIndicator>& t) {
    t.operation("MoveTo", &ScoreTowerIndicator::moveTo);
  }

  static constexpr float MoveDelaySeconds = 1;
  static constexpr float MoveSeconds = 2;

  static ScoreTowerIndicator* instance(Engine& engine) { return classInstance<ScoreTowerIndicator>(engine); }

  // Raises the marker by `destination` (negative: lowers it), starting a second from now.
  void moveTo(float destination);

  void onCreate() override;
};

}  // namespace sr::game
