#pragma once
// Obstacle: a static hazard on the track. The character ("Player") that enters its trigger
// volume dies (its health is set to 0); a clone ("PlayerClone") is destroyed at once; every
// other tag (enemies, the final enemy, untagged objects) passes. It keeps no state and has no
// per-frame work; a moving obstacle is an Obstacle beside one of the motion components.
//
// On an object with a trigger collider of its own (the shape is the scene's):
//   {"name": "Spikes", "components": [{"type": "Obstacle"},
//      {"type": "BoxCollider", "size": [2, 1, 1], "isTrigger": true}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Obstacle : public Component {
 public:
  static constexpr const char* TypeName = "Obstacle";

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sr::game
