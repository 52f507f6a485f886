#pragma once
// ScoreTowerGenerator: the tower of numbered score blocks the kicked final enemy flies along.
// Each block the enemy touches raises lastHittedBlockIndex by one, and the game manager
// multiplies the level's gems by 1 + 0.2 x that count (the tower hands the count over to the
// game manager when it is created). This file holds the counter, a scene
// value (0 by construction); the tower itself joins it.
//
// One per level scene, registered at creation when no live one is; reached with
// ScoreTowerGenerator::instance(engine).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

namespace sr::game {

class ScoreTowerGenerator : public Component {
 public:
  static constexpr const char* TypeName = "ScoreTowerGenerator";
  static void reflect(TypeBuilder<ScoreTowerGenerator>& t) {
    t.field("lastHittedBlockIndex", &ScoreTowerGenerator::lastHittedBlockIndex);
  }

  // The registered tower of the loaded level, or nullptr.
  static ScoreTowerGenerator* instance(Engine& engine) { return classInstance<ScoreTowerGenerator>(engine); }

  // Blocks touched by the kicked enemy, from the scene's starting value; only grows.
  int lastHittedBlockIndex = 0;

  void onCreate() override;
};

}  // namespace sr::game
