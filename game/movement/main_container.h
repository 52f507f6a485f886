#pragma once
// MainContainer: the moving container that carries the steering object (and with it the
// character) and the agent parent along the track. It keeps the forward speed its runner had
// when the level was created, so every restore after slow motion or an agent attack that
// stopped the runner returns to that speed, and it removes the shadow-clone agents.
//
// One per level scene, registered at creation when no live one is; reached with
// MainContainer::instance(engine). It sits on the object that carries RunnerAutoMove, which
// it finds there when created. The camera's fight view follows its z, the agents ride under
// agentParent, and the player's slow motion calls speedDown and resetSpeed.
//
//   {"type": "MainContainer", "agentParent": "Container/Agents"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"
#include "game/movement/runner_auto_move.h"

namespace sr::game {

class MainContainer : public Component {
 public:
  static constexpr const char* TypeName = "MainContainer";
  static void reflect(TypeBuilder<MainContainer>& t);

  // The registered container of the loaded level, or nullptr.
  static MainContainer* instance(Engine& engine) { return classInstance<MainContainer>(engine); }

  // ---- scene values
  ObjectHandle agentParent;  // every child is a shadow-clone agent or a player clone

  // The forward mover on this object, found at creation (empty when it has none). Slow
  // motion and the agents' attack write its speed directly.
  ComponentHandle<RunnerAutoMove> runner;
  // The runner's speed at creation, metres per second; never updated afterwards, so every
  // restore returns to it whatever changed the speed in between.
  float originalSpeed() const { return originalSpeed_; }

  // ---- operations
  // Destroys every child of agentParent (at the end of this frame). None, or no parent:
  // nothing happens.
  void destroyAllAgents();
  // The runner's speed becomes originalSpeed() x scaleAmount.
  void speedDown(float scaleAmount);
  // The runner's speed becomes originalSpeed() again.
  void resetSpeed();

  void onCreate() override;

 private:
  float originalSpeed_ = 0;
};

}  // namespace sr::game
