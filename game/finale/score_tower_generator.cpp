#include "game/finale/score_tower_generator.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace sr::game {

void ScoreTowerGenerator::onCreate() {
  if (!registerClassInstance(*this)) return;
  // The game manager (created first) multiplies the level's gems by this count; a handle, so a
  // tower destroyed before the level's end counts as none.
  if (GameManager* manager = GameManager::instance(engine()))
    manager->setScoreBlockCount([tower = ComponentHandle<ScoreTowerGenerator>(this)] {
      const ScoreTowerGenerator* t = tower.get();
      return t ? t->lastHittedBlockIndex : 0;
    });
}

}  // namespace sr::game
