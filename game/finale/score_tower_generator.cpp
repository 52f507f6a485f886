#include "game/finale/score_tower_generator.h"

#include "engine/runtime/engine.h"

namespace sr::game {

ScoreTowerGenerator* ScoreTowerGenerator::instance(Engine& engine) {
  return engine.instances().get<ScoreTowerGenerator>();
}

void ScoreTowerGenerator::onCreate() { engine().instances().registerIfVacant(*this); }

}  // namespace sr::game
