#pragma once
// A level with the runner rig, booted as the app boots: the managers, the HUD with its start
// panel, the container (forward motion, the container component) carrying the steering
// object (steering, drag reader, swipe detector) with the character on it (the game's Tenvar
// model with Player on its root) and the agent parent, and the main camera with its rig 10 m
// behind and 8 m above the container, pitched 30 degrees down. Tests start the run with a
// tap, move the pointer themselves and run frames of the lengths they need.

#include "game/combat/time_scaler.h"
#include "game/movement/camera_follow.h"
#include "game/movement/camera_manager.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"
#include "game/movement/swerve_input.h"
#include "game/movement/swerve_move.h"
#include "engine/render/camera.h"
#include "game/combat/ability_manger.h"
#include "game/player/player.h"
#include "tests/game/game_fixture.h"

#include <filesystem>
#include <string>

namespace sr::test {

// What a test adds to the level: top-level objects and children of the steering object, as
// JSON text that goes into the lists (with a leading comma), and the camera manager.
struct RunnerLevel {
  std::string objects;
  std::string steeringChildren;
  std::string cameraManager =
      R"({"type": "CameraManager", "baseWidth": 1080, "baseHeight": 1920, "activeRatio": true})";
};

class RunnerTest : public GameTest {
 protected:
  using Level = RunnerLevel;

  static constexpr const char* PlayerPath = "Container/Steering/Player";

  // Copies the game's own asset files or folders at `paths` into the test's assets.
  void copySourceAssets(std::initializer_list<const char*> paths) {
    const std::filesystem::path source = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets";
    for (const char* p : paths) {
      std::filesystem::create_directories((assets.path() / p).parent_path());
      std::filesystem::copy(source / p, assets.path() / p,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
  }

  // A copy of the theme's model (its Animator on the root) named `name` with `tag`, with
  // `components` (JSON list items) added to its root.
  static std::string model(const std::string& name, const std::string& tag, const std::string& components,
                           const std::string& theme = "tenvar") {
    return R"({"template": "templates/player_)" + theme + R"(.json", "name": ")" + name + R"(", "tag": ")" + tag +
           R"(", "components": [)" + components + "]}";
  }

  void writeRunnerLevel(const Level& level = Level()) {
    copySourceAssets({"animations/player.json", "templates/player_tenvar.json", "templates/player_brakka.json",
                      "meshes/player", "materials/player"});
    assets.write("scenes/boot.json", R"({"objects": [
        {"name": "Loader", "components": [{"type": "Loader", "levelCount": 1, "firstSceneIndex": 1}]},
        {"name": "Preferences", "components": [{"type": "PreferencesManager"}]}]})");
    assets.write("templates/level_hud.json", readSourceAsset("templates/level_hud.json"));
    assets.write("scenes/level_1.json", R"({"objects": [
        {"name": "Managers", "components": [
          {"type": "GameManager", "gameName": "Tenvar", "gameCanvas": "Canvas",
           "startGamePanel": "Canvas/StartPanel", "kickUpgradeButton": "Canvas/KickUpgradeButton"},
          {"type": "AttackManager"},
          {"type": "AbilityManger"},
          {"type": "TimeScaler"},
          {"type": "UIManager", "failedPanel": "Canvas/FailedPanel", "endLevelPanel": "Canvas/EndLevelPanel",
           "finalEnemyPanel": "Canvas/FinalEnemyPanel"}]},
        {"name": "Container", "components": [
          {"type": "RunnerAutoMove", "speed": 20},
          {"type": "MainContainer", "agentParent": "Container/Agents"}],
         "children": [
          {"name": "Steering", "components": [
            {"type": "SwerveMove"}, {"type": "SwerveInput"},
            {"type": "SwipeDetector", "swipeOperation": "OnSwipe", "cancelOperation": "OnSwipeCanceled"}],
           "children": [{"name": "Marker"}, )" +
                                                 model("Player", "Player", R"({"type": "Player", "animator": "Container/Steering/Player"},
                                                                   {"type": "PlayerAnimationScript"})") +
                                                 level.steeringChildren + R"(]},
          {"name": "Agents"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -10], "rotation": [30, 0, 0],
         "components": [{"type": "Camera", "fieldOfViewDegrees": 60}, {"type": "CameraFollow"}, )" +
                                                 level.cameraManager + R"(]},
        {"template": "templates/level_hud.json", "name": "Canvas", "overrides": {
          "StartPanel": {"Button": {"target": "Managers"}},
          "KickUpgradeButton": {"Button": {"target": "Managers"}}}})" +
                                                 level.objects + R"(]})");
    assets.write("scenes/build.json", R"({"scenes": ["scenes/boot.json", "scenes/level_1.json"]})");
    ASSERT_TRUE(engine->scenes().loadBuildList());
  }

  // Writes the level, boots it and checks that it loaded.
  void bootRunnerLevel(const Level& level = Level()) {
    writeRunnerLevel(level);
    boot();
    ASSERT_NE(manager(), nullptr) << "the level was refused; the log says why";
  }

  // The first tap, on the start panel away from the kick-upgrade button.
  void startRun() {
    tapAt({100, 1500});
    ASSERT_TRUE(manager()->gameStarted());
  }

  // One frame that lasted `seconds`, with the pointer as the test left it.
  void frame(float seconds) { engine->runFrame(seconds); }

  // The pointer: pressed at `x` pixels, moved to, released (between frames).
  void press(float x) { engine->pointer().setPointer(true, {x, 1200}); }
  void moveTo(float x) { engine->pointer().setPointer(true, {x, 1200}); }
  void release() {
    engine->pointer().setPointer(false, engine->pointer().position());
  }

  Object& container() { return *find("Container"); }
  Object& steeringObject() { return *find("Container/Steering"); }
  Object& cameraObject() { return *find("Main Camera"); }
  game::SwerveMove& steering() { return *steeringObject().get<game::SwerveMove>(); }
  game::SwerveInput& dragReader() { return *steeringObject().get<game::SwerveInput>(); }
  game::RunnerAutoMove& runnerMove() { return *container().get<game::RunnerAutoMove>(); }
  game::MainContainer& mainContainer() { return *container().get<game::MainContainer>(); }
  Object& playerObject() { return *find(PlayerPath); }
  game::Player& player() { return *playerObject().get<game::Player>(); }
  game::AbilityManger& abilities() { return *game::AbilityManger::instance(*engine); }
  game::CameraFollow& rig() { return *cameraObject().get<game::CameraFollow>(); }
  Camera& camera() { return *cameraObject().get<Camera>(); }
};

}  // namespace sr::test
