#include "game/finale/score_tower_generator.h"

#include "engine/core/engine.h"

namespace sr::game {

void ScoreTowerGenerator::onCreate() { registerClassInstance(*this); }

}  // namespace sr::game
