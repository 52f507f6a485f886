#pragma once
// WallObstacle: a lethal part of a colour wall (its panel, its posts). The character
// ("Player") that enters its trigger dies; clones and every other tag pass unharmed (a plain
// Obstacle would remove a clone). The panel's collider goes off when the wall opens; other
// parts stay lethal.
//   {"type": "WallObstacle"} beside {"type": "BoxCollider", "isTrigger": true}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class WallObstacle : public Component {
 public:
  static constexpr const char* TypeName = "WallObstacle";

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sr::game
