#pragma once
// ShadowCloneAgent: the fighting part of a shadow-clone agent (its PlayerClone beside it
// repeats the character's attacks). Every frame it takes the character's rotation. An agent
// that touches an enemy ("Enemy" tag) takes it out: both disappear at once, one agent for one
// enemy (each side's flag makes the pairing one to one: two agents on one enemy remove it
// once, an agent on two enemies removes one). A destroyed agent leaves a kill effect, as the
// enemy does, so a pairing leaves two.
//
// On the agent templates, beside PlayerClone, a NavigationAgent and a trigger collider;
// tagged "PlayerClone".

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class ShadowCloneAgent : public Component {
 public:
  static constexpr const char* TypeName = "ShadowCloneAgent";
  static void reflect(TypeBuilder<ShadowCloneAgent>&) {}

  // This agent has taken out an enemy already.
  bool apponentDetected() const { return apponentDetected_; }

  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onDestroy() override;

 private:
  bool apponentDetected_ = false;
};

}  // namespace sr::game
