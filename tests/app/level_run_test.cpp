// The first level played end to end by the executable: a tap, three drags, the run to the
// final enemy at the end of the track (with the enemies taken out of its groups). The same script is replayed to several stop times, and each summary
// gives where the character and the container stood then: the path of the run.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace sr::test {
namespace {

constexpr const char* DragScript = R"(# tap, steer right, then left, then hold right against the limit
0.5 button OnStartGamePanelClicked
2 drag 0.5 0.8 1.5
5 drag 0.8 0.2 2.0
9 drag 0.1 0.9 5
)";

struct Stand {
  double x, z, yaw;
  double containerZ;
};

class LevelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    play.writeScript(DragScript);
    // The path of the run alone: the level's enemy groups without their enemies and their
    // encounters, so nothing slows or ends the run (the encounters have their own end-to-end
    // test).
    std::ifstream in(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/scenes/level_01.json");
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at; (at = level.find(R"({"type": "EnemiesParent"},)")) != std::string::npos;)
      level.erase(at, std::string(R"({"type": "EnemiesParent"},)").size());
    play.writeAsset("scenes/level_01.json", level);
    play.writeAsset("templates/enemy.json", R"({"name": "Enemy"})");
  }

  // Replays the script to `seconds` of game time, on a fresh store each time.
  Stand standAt(double seconds) {
    std::filesystem::remove(play.store());
    AppRun run = play.play({"--input", play.script(), "--seconds", std::to_string(seconds)});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json s = play.readSummary();
    EXPECT_TRUE(s["player"].is_object()) << s.dump();
    EXPECT_TRUE(s["container"].is_object()) << s.dump();
    if (!s["player"].is_object() || !s["container"].is_object()) return {};
    const nlohmann::json& p = s["player"];
    EXPECT_EQ(p["y"], 0.0);
    // The character rides on the steering object inside the container: same z, any x.
    EXPECT_EQ(p["z"], s["container"]["z"]);
    EXPECT_EQ(s["container"]["x"], 0.0);
    EXPECT_LE(std::abs(p["x"].get<double>()), 7.0);
    return {p["x"].get<double>(), p["z"].get<double>(), p["yaw"].get<double>(), s["container"]["z"].get<double>()};
  }

  PlayFolder play;
};

TEST_F(LevelRun, TheCharacterRunsSteersAndStopsAtTheFinalEnemy) {
  // Before the tap nothing moves.
  Stand s = standAt(0.4);
  EXPECT_EQ(s.containerZ, 0.0);
  EXPECT_EQ(s.x, 0.0);
  EXPECT_EQ(s.yaw, 0.0);

  // From the tap's frame on, 20 m a second, straight ahead.
  s = standAt(1.5);
  EXPECT_NEAR(s.containerZ, 20 * (1.0 + 1.0 / 60), 0.01);
  EXPECT_EQ(s.x, 0.0);
  EXPECT_EQ(s.yaw, 0.0);

  // Dragging right: to the right, turned right.
  s = standAt(3.5);
  EXPECT_NEAR(s.containerZ, 20 * (3.0 + 1.0 / 60), 0.01);
  EXPECT_GT(s.x, 2.0);
  EXPECT_GT(s.yaw, 5.0);

  // Dragging left: across the centre line, turned left.
  s = standAt(7);
  EXPECT_LT(s.x, -2.0);
  EXPECT_LT(s.yaw, -5.0);

  // Holding right long enough: exactly at the side limit, still turned right.
  s = standAt(13.9);
  EXPECT_EQ(s.x, 7.0);
  EXPECT_GT(s.yaw, 0.0);

  // The track ends at 400 m in the score board, which takes the runner back to the centre
  // line; the run stops where the character meets the final enemy, and the fight begins.
  s = standAt(30);
  EXPECT_NEAR(s.containerZ, 411.0, 1.0);
  EXPECT_NEAR(s.x, 0.0, 0.05);
  EXPECT_TRUE(play.logHas("Waiting for 2 sec."));
}

TEST_F(LevelRun, TheLevelPlaysItsMusicFromTheBootScene) {
  AppRun run = play.play({"--trace", "--seconds", "0.5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("audio: play music on Audio/Music (loop, Music)"));
  EXPECT_TRUE(play.logHas("scene: loaded 1 (scenes/level_01.json)"));
}

}  // namespace
}  // namespace sr::test
