#pragma once
// A headless engine with the game's component types and a small build of scenes: a boot
// scene (index 0) with the loader and the preferences accessor, then `levelCount` level
// scenes holding the level managers, a start panel and a kick-upgrade button. The store is
// the engine's in-memory one; tests may fill it before booting.

#include "engine/store/memory_store.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/core/loader.h"
#include "game/core/preferences_manager.h"
#include "game/finale/score_tower_generator.h"
#include "game/register_game_types.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace sr::test {

class GameTest : public EngineTest {
 protected:
  GameTest() { game::registerGameTypes(engine->registry()); }

  // Writes the boot scene and `levelCount` level scenes and the build list naming them.
  void writeBuild(int levelCount = 3, const std::string& levelGameName = "Tenvar") {
    assets.write("scenes/boot.json", R"({"objects": [
        {"name": "Loader", "components": [
          {"type": "Loader", "levelCount": )" + std::to_string(levelCount) + R"(, "firstSceneIndex": 1}]},
        {"name": "Preferences", "components": [{"type": "PreferencesManager"}]}]})");
    std::vector<std::string> scenes{"scenes/boot.json"};
    for (int i = 1; i <= levelCount; ++i) {
      std::string path = "scenes/level_" + std::to_string(i) + ".json";
      assets.write(path, levelScene(levelGameName));
      scenes.push_back(path);
    }
    std::string list = "{\"scenes\": [";
    for (std::size_t i = 0; i < scenes.size(); ++i) list += (i ? ", \"" : "\"") + scenes[i] + "\"";
    assets.write("scenes/build.json", list + "]}");
    ASSERT_TRUE(engine->scenes().loadBuildList());
  }

  static std::string levelScene(const std::string& gameName) {
    return R"({"objects": [
        {"name": "Managers", "components": [
          {"type": "GameManager", "gameName": ")" + gameName + R"(",
           "startGamePanel": "Canvas/StartPanel", "kickUpgradeButton": "Canvas/KickButton"},
          {"type": "AttackManager"}]},
        {"name": "Preferences", "components": [{"type": "PreferencesManager"}]},
        {"name": "Tower", "components": [{"type": "ScoreTowerGenerator"}]},
        {"name": "Canvas", "children": [{"name": "StartPanel"}, {"name": "KickButton"}]}]})";
  }

  // Boots as the app does: the boot scene, then frames until the level scene has had its
  // first frame (the loader opens it before its own first frame; the level starts the next).
  void boot() {
    ASSERT_TRUE(engine->scenes().load(0));
    frames(2);
  }

  PreferenceStore& store() { return engine->store(); }
  game::GameManager* manager() { return game::GameManager::instance(*engine); }
  game::AttackManager* attack() { return game::AttackManager::instance(*engine); }
  game::Loader* loader() { return game::Loader::instance(*engine); }
  game::ScoreTowerGenerator* tower() { return game::ScoreTowerGenerator::instance(*engine); }
  int activeScene() { return engine->scenes().activeIndex(); }

  // What a gem pickup does to the manager: one more in the bank and in the level's count.
  void collectGems(int count) {
    for (int i = 0; i < count; ++i) {
      manager()->setGemAmount(manager()->gemAmount() + 1);
      ++manager()->currentLevelGainedGem;
    }
  }
};

}  // namespace sr::test
