/*
 * Moves its object forward each frame, unless the game manager is absent or reports that the run
 * stands still.
 */
#include "game/movement/runner_auto_move.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace sr::game {

void RunnerAutoMove::update() {
  const GameManager* manager = GameManager::instance(engine());
  if (!manager || !manager->gameStarted() || manager->mainContainerStopped() || manager->playerKilled) return;
  // Scaled by frame time, so the pace does not depend on the frame rate: speed 20 over 0.05 s is 1
  // metre.
  object().translate({0, 0, speed * engine().clock().deltaTime()}, Space::Self);
}

}  // namespace sr::game
