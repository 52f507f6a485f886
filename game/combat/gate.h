#pragma once
// Gate: a gate on the track that makes 50 shadow-clone agents each time the character
// ("Player" tag) enters its trigger volume. It never closes: a second pass makes 50 more.
//
//   {"name": "Gate", "components": [{"type": "Gate"},
//     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [16, 3, 0.6]}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Gate : public Component {
 public:
  static constexpr const char* TypeName = "Gate";
  static void reflect(TypeBuilder<Gate>&) {}

  static constexpr int AgentCount = 50;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sr::game
