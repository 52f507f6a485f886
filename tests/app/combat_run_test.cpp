// Level 1 played by the executable through its combat (its track objects taken out): on the
// centre line the character runs through the Fire door, answers the first group's three signs
// (and knocks the group away), then takes the sword door and lets the second group's timer run
// out, and dies. The log shows every step, the summary how the encounters went, and the store
// keeps nothing of the failed level.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

constexpr const char* WinThenLose = R"(# on the centre line through the near door (Fire), the first group's three signs
0.5 button OnStartGamePanelClicked
4.7 button AttackButton 1
5.0 button AttackButton 2
5.3 button AttackButton 3
)";

TEST(CombatRun, AScriptWinsOneEncounterAndLosesTheNext) {
  PlayFolder play;
  // The level's combat alone: its track objects (gems, obstacles) have their own runs.
  const std::string path = play.assets() + "/scenes/level_01.json";
  nlohmann::json scene = nlohmann::json::parse(readWholeFile(path), nullptr, true, true);
  for (nlohmann::json& object : scene["objects"])
    if (object.value("name", "") == "TrackObjects") object["children"] = nlohmann::json::array();
  play.writeAsset("scenes/level_01.json", scene.dump(2));
  play.writeScript(WinThenLose);
  AppRun run = play.play({"--input", play.script(), "--levels", "1", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {"GotAbility: Fire", "encounter: Combat/Enemies1 begins; ability Fire, signs 123",
                           "encounter: step 1 of 3 expects sign 1", "encounter: step 3 of 3 expects sign 3",
                           "CurrentAbility:Fire", "Fire Attack", "GotAbility: SwordRotate", "encounter: Combat/Enemies2 begins; ability SwordRotate, signs 231",
                           "encounter: step 1 timed out; the group runs at the player", "headless: level 1 failed"})
    EXPECT_TRUE(play.logHas(line)) << line;
  const nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["abilities"], nlohmann::json::array({"Fire", "SwordRotate"}));  // the centre line's doors
  EXPECT_EQ(s["encounters"], (nlohmann::json{{"started", 2}, {"won", 1}, {"timedOut", 1}}));
  EXPECT_GE(s["enemiesKilled"].get<int>(), 3);  // the first group, knocked back
  EXPECT_EQ(s["playerKilled"], true);
  EXPECT_EQ(s["agents"], 0);  // the gate lies beyond the second group
  EXPECT_EQ(s["levelsFailed"], 1);
  // A death stores nothing: no gems banked, the level number as the level set it.
  EXPECT_EQ(s["store"], (nlohmann::json{{"CurrentLevelNumber", 1}}));
}

}  // namespace
}  // namespace sr::test
