#pragma once
// RunnerAutoMove: the forward motion of the track container. The character never walks by
// itself: this component, on the container that carries the steering object and the agent
// parent, moves it along its own forward axis (the track's +z) by `speed` metres per second
// of game time, every frame of play.
//
// It stands still before the first tap, while the game manager says the container is
// stopped (the final fight, a "Stop" animation event) and once the player is dead; without
// a game manager it does not move either. There is no easing: a new speed (slow motion,
// MainContainer restoring it, an agent attack setting 0) applies from the next frame.
//
//   {"name": "Container", "components": [{"type": "RunnerAutoMove", "speed": 20},
//                                        {"type": "MainContainer", "agentParent": "..."}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class RunnerAutoMove : public Component {
 public:
  static constexpr const char* TypeName = "RunnerAutoMove";
  static void reflect(TypeBuilder<RunnerAutoMove>& t) { t.field("speed", &RunnerAutoMove::speed); }

  float speed = 20;  // metres per second of game time, along the container's forward axis

  void update() override;
};

}  // namespace sr::game
