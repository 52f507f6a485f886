// A colour wall played end to end by the executable: level 2 with only its colour wall, 100 m
// down the road (its combat taken out). A first short run reads the colour the wall draws with the run's seed; then
// one script steers onto a button of another colour (it sinks, the wall stays shut and kills
// the character) and one onto the button of the wall's colour (the wall opens and the
// character runs through). The summary and the trace tell the two apart.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <map>

namespace sr::test {
namespace {

// Where the template puts each button, and the drag from the centre that lands on it.
struct Lane {
  const char* color;
  const char* drag;  // empty: stay on the centre line
};
const Lane Lanes[] = {{"Yellow", "0.5 0.15"}, {"Blue", ""}, {"Red", "0.5 0.85"}};

class ColourWallRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = play.assets() + "/scenes/level_02.json";
    nlohmann::json scene = nlohmann::json::parse(readWholeFile(path), nullptr, true, true);
    // The level's combat (doors, enemy groups, a gate) has its own end-to-end test.
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();)
      it = it->value("name", "") == "Combat" ? objects.erase(it) : it + 1;
    for (nlohmann::json& object : scene["objects"])
      if (object.value("name", "") == "TrackObjects")
        object["children"] = nlohmann::json::parse(
            R"([{"template": "templates/track/colour_wall.json", "name": "ColourWall", "position": [0, 0, 100]}])");
    play.writeAsset("scenes/level_02.json", scene.dump(2));
  }

  // A fresh store that opens level 2, then the script played for `seconds`.
  AppRun playLevel2(const std::string& script, double seconds) {
    std::filesystem::remove(play.store());
    EXPECT_EQ(play.storeCommand({"set", "CurrentSceneIndex", "2"}).status, 0);
    play.writeScript(script);
    return play.play({"--trace", "--input", play.script(), "--seconds", std::to_string(seconds)});
  }
  // The colour the wall draws with the default seed, from the trace of a short run.
  std::string wallColor() {
    AppRun run = playLevel2("", 0.1);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const Lane& lane : Lanes)
      if (play.logHas(std::string("wall: colour ") + lane.color + " (TrackObjects/ColourWall)")) return lane.color;
    ADD_FAILURE() << "no wall colour in the trace:\n" << readWholeFile(play.log());
    return "";
  }
  static std::string steerTo(const Lane& lane) {
    std::string script = "0.5 button OnStartGamePanelClicked\n";
    if (*lane.drag) script += std::string("1.5 drag ") + lane.drag + " 1.5\n";
    return script;
  }

  PlayFolder play;
};

TEST_F(ColourWallRun, TheWrongButtonSinksAndTheWallKillsTheRightButtonOpensIt) {
  const std::string color = wallColor();
  ASSERT_FALSE(color.empty());
  const Lane* right = nullptr;
  const Lane* wrong = nullptr;
  for (const Lane& lane : Lanes) {
    if (lane.color == color) right = &lane;
    else if (!wrong) wrong = &lane;
  }
  ASSERT_NE(right, nullptr);

  // The wall stands at 100 m: the run reaches it 5.5 s in.
  AppRun run = playLevel2(steerTo(*wrong), 7);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas(std::string("wall: button ") + wrong->color + " pressed")) << readWholeFile(play.log());
  EXPECT_FALSE(play.logHas("wall: opened"));
  EXPECT_FALSE(play.logHas("audio: play wall_button"));
  EXPECT_TRUE(play.logHas("wall: killed the player (TrackObjects/ColourWall/Panel)")) << readWholeFile(play.log());
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["wallsOpened"], 0);
  EXPECT_EQ(s["playerKilled"], true);

  run = playLevel2(steerTo(*right), 7);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas(std::string("wall: button ") + right->color + " pressed"));
  EXPECT_TRUE(play.logHas(std::string("wall: opened by ") + right->color));
  EXPECT_TRUE(play.logHas("audio: play wall_button"));
  EXPECT_FALSE(play.logHas("killed the player"));
  s = play.readSummary();
  EXPECT_EQ(s["wallsOpened"], 1);
  EXPECT_EQ(s["playerKilled"], false);
  EXPECT_GT(s["container"]["z"].get<double>(), 110.0) << "through the open wall";
}

}  // namespace
}  // namespace sr::test
