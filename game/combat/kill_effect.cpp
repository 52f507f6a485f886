/*
 * Instantiates the game manager's effect object at a given point, and does nothing without a
 * manager or an effect to copy.
 */
#include "game/combat/kill_effect.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace sr::game {

void leaveKillEffect(Engine& engine, Vec3 position) {
  const GameManager* manager = GameManager::instance(engine);
  if (!manager || manager->object().destroyPending()) return;
  if (const Object* effect = manager->enemyKillVFX.get()) engine.instantiate(*effect, position, Quat::identity());
}

}  // namespace sr::game
