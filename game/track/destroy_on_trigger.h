#pragma once
// DestroyOnTrigger: removes its own object when any 2D collider enters its 2D trigger (a
// screen-space object that has reached what it flies to). The other object is not examined
// and stays. Which objects carry one, and which 2D volumes they meet, is the scene's.
//   {"type": "DestroyOnTrigger"}  beside a {"type": "CircleCollider2D", "isTrigger": true}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class DestroyOnTrigger : public Component {
 public:
  static constexpr const char* TypeName = "DestroyOnTrigger";

  void onTriggerEnter2D(Collider2D& other) override;
};

}  // namespace sr::game
