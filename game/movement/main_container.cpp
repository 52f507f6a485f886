/*
 * Remembers the forward mover and its starting speed at creation, then scales or restores that
 * speed and clears the agents on request.
 */
#include "game/movement/main_container.h"

#include "engine/runtime/engine.h"

namespace sr::game {

void MainContainer::reflect(TypeBuilder<MainContainer>& t) {
  t.field("agentParent", &MainContainer::agentParent)
      .operation("DestroyAllAgents", &MainContainer::destroyAllAgents)
      .operation("SpeedDown", &MainContainer::speedDown)
      .operation("ResetSpeed", &MainContainer::resetSpeed);
}

void MainContainer::onCreate() {
  registerClassInstance(*this);
  runner = get<RunnerAutoMove>();
  if (RunnerAutoMove* mover = runner.get()) {
    originalSpeed_ = mover->speed;
  } else {
    // originalSpeed_ stays 0 on this path, which does no harm: the empty handle turns speedDown
    // and resetSpeed into no-ops.
    engine().log().infoOnce("MainContainer/no-runner/" + object().path(),
                            "MainContainer: object \"" + object().path() +
                                "\" has no RunnerAutoMove; the container cannot change its speed");
  }
}

void MainContainer::destroyAllAgents() {
  Object* parent = agentParent.get();
  if (!parent) return;
  // Destruction waits for the end of the frame, so the count stays put while we walk.
  for (int i = 0; i < parent->childCount(); ++i) engine().world().destroy(*parent->child(i));
}

// Scales the stored speed, not the current one, so calls do not compound: from a start of 20,
// speedDown(0.25) gives 5 and a following speedDown(0.5) gives 10, not 2.5.
void MainContainer::speedDown(float scaleAmount) {
  if (RunnerAutoMove* mover = runner.get()) mover->speed = originalSpeed_ * scaleAmount;
}

void MainContainer::resetSpeed() {
  if (RunnerAutoMove* mover = runner.get()) mover->speed = originalSpeed_;
}

}  // namespace sr::game
