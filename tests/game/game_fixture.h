#pragma once
// A headless engine with the game's component types and a small build of scenes: a boot
// scene (index 0) with the loader and the preferences accessor, then `levelCount` level
// scenes holding the level managers and the build's HUD (start panel, kick-upgrade button,
// failed and end-level panels with their buttons). The store is the engine's in-memory one;
// tests may fill it before booting.

#include "engine/store/memory_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/core/loader.h"
#include "game/core/preferences_manager.h"
#include "game/finale/score_tower_generator.h"
#include "game/register_game_types.h"
#include "tests/support/engine_fixture.h"

#include <fstream>
#include <sstream>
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

  // A level scene as the build's are: its managers, and the build's own HUD template (copied
  // from the source tree) with its buttons bound to the game manager.
  std::string levelScene(const std::string& gameName) {
    assets.write("templates/level_hud.json", readSourceAsset("templates/level_hud.json"));
    return R"({"objects": [
        {"name": "Managers", "components": [
          {"type": "GameManager", "gameName": ")" + gameName + R"(", "gameCanvas": "Canvas",
           "startGamePanel": "Canvas/StartPanel", "kickUpgradeButton": "Canvas/KickUpgradeButton"},
          {"type": "AbilityManger", "gameName": "Tenvar"},
          {"type": "AttackManager"},
          {"type": "UIManager", "failedPanel": "Canvas/FailedPanel", "endLevelPanel": "Canvas/EndLevelPanel",
           "finalEnemyPanel": "Canvas/FinalEnemyPanel", "gemText": "Canvas/Hud/GemBox/GemText",
           "levelNumber": "Canvas/Hud/LevelLabel", "kickButtonLevelText": "Canvas/KickUpgradeButton/LevelText",
           "kickButtonUpgradeCost": "Canvas/KickUpgradeButton/CostText"}]},
        {"name": "Preferences", "components": [{"type": "PreferencesManager"}]},
        {"name": "Tower", "components": [{"type": "ScoreTowerGenerator"}]},
        {"template": "templates/level_hud.json", "name": "Canvas", "overrides": {
          "StartPanel": {"Button": {"target": "Managers"}},
          "KickUpgradeButton": {"Button": {"target": "Managers"}},
          "FailedPanel/ReplayButton": {"Button": {"target": "Managers"}},
          "EndLevelPanel/NextLevelButton": {"Button": {"target": "Managers"}}}}]})";
  }

  static std::string readSourceAsset(const std::string& relativePath) {
    std::ifstream in(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/" + relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

  // A finger's tap at the centre of the visible button bound to `operation`: pressed and
  // released before the next frame, whose input stage hands it to the topmost button there.
  // Fails the test when no such button is visible.
  void tapButton(const std::string& operation) {
    Button* button = engine->ui().findVisibleButton(operation);
    ASSERT_NE(button, nullptr) << "no visible button bound to " << operation;
    tapAt(button->object().get<UiRect>()->screenRect().center());
  }
  // A tap at `screenPoint` (pixels) in the next frame; runs that frame.
  void tapAt(Vec2 screenPoint) {
    engine->pointer().setPointer(true, screenPoint);
    engine->pointer().setPointer(false, screenPoint);
    frames(1);
  }
  std::string text(const std::string& path) {
    Object* o = find(path);
    Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->activeInHierarchy();
  }

  // What a gem pickup does to the manager: one more in the bank and in the level's count.
  void collectGems(int count) {
    for (int i = 0; i < count; ++i) {
      manager()->setGemAmount(manager()->gemAmount() + 1);
      ++manager()->currentLevelGainedGem;
    }
  }
};

}  // namespace sr::test
