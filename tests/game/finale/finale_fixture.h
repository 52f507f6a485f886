#pragma once
// Level 1 as shipped, started and with the runner put just before the score board, so a few
// seconds of the headless loop bring the character to the final enemy.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/finale/final_enemy.h"
#include "game/finale/final_enemy_panel.h"
#include "game/finale/score_tower_block.h"
#include "game/finale/score_tower_generator.h"
#include "game/movement/main_container.h"
#include "game/movement/swerve_move.h"
#include "game/player/player.h"
#include "game/register_game_types.h"
#include "tests/assets/game_assets_fixture.h"

namespace sr::test {

class FinaleTest : public GameAssetsTest {
 protected:
  FinaleTest() { game::registerGameTypes(engine.registry()); }

  // Loads level 1 and runs its first frames; the finale starts at z = 400.
  void loadLevel(int kickLevel = 1) {
    engine.store().setInt("KickLevel", kickLevel);
    engine.log().setTracing(true);
    engine.log().clearCaptured();
    std::string error;
    ASSERT_TRUE(engine.scenes().loadBuildList(&error)) << error;
    ASSERT_TRUE(engine.scenes().load(1)) << loggedLines("scene");
    frames(2);
  }
  // Starts the run 15 m before the score board and runs until the fight has begun. The
  // track's hazards and enemy groups go first: the jump there would sweep the character
  // through them.
  void runToTheFight() {
    for (const char* root : {"TrackObjects", "Combat"})
      if (Object* o = engine.world().find(root)) engine.world().destroy(*o);
    frames(1);
    container().setPosition({0, 0, FinaleZ - 15});
    frames(1);
    manager()->onStartGamePanelClicked();
    for (int i = 0; i < 120 && !boss()->fightStarted(); ++i) frames(1);
    ASSERT_TRUE(boss()->fightStarted()) << "the character never reached the final enemy: container at z = "
                                        << container().position().z << ", killed " << manager()->playerKilled
                                        << ", started " << manager()->gameStarted();
  }

  game::GameManager* manager() { return game::GameManager::instance(engine); }
  game::FinalEnemy* boss() { return game::FinalEnemy::instance(engine); }
  game::FinalEnemyPanel* panel() { return game::FinalEnemyPanel::instance(engine); }
  game::Player* player() { return game::Player::instance(engine); }
  game::ScoreTowerGenerator* tower() { return game::ScoreTowerGenerator::instance(engine); }
  Object& container() { return game::MainContainer::instance(engine)->object(); }
  bool shown(const std::string& path) {
    Object* o = engine.world().find(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    Object* o = engine.world().find(path);
    const Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  int logCount(const std::string& fragment) {
    int n = 0;
    for (const std::string& line : engine.log().captured()) n += line.find(fragment) != std::string::npos;
    return n;
  }
  // Lands `count` punches of the character, as its punch events do.
  void landPunches(int count) {
    for (int i = 0; i < count; ++i) player()->attackToFinalEnemy();
  }

  static constexpr float FinaleZ = 400;
};

}  // namespace sr::test
