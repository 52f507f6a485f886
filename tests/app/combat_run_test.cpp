// Level 1 played by the executable through its combat: the character steers into the Fire
// door, answers the first group's three signs (and knocks the group away), then lets the
// second group's timer run out and dies. The log shows every step, the summary how the
// encounters went, and the store keeps nothing of the failed level.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

constexpr const char* WinThenLose = R"(# into the Fire door on the right, back to the centre after the first group
0.5 button OnStartGamePanelClicked
1.0 drag 0.5 0.75 0.4
4.7 button AttackButton 1
5.0 button AttackButton 2
5.3 button AttackButton 3
5.4 drag 0.75 0.5 0.3
)";

TEST(CombatRun, AScriptWinsOneEncounterAndLosesTheNext) {
  PlayFolder play;
  play.writeScript(WinThenLose);
  AppRun run = play.play({"--input", play.script(), "--levels", "1", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {"GotAbility: Fire", "encounter: Track/Enemies1 begins; ability Fire, signs 123",
                           "encounter: step 1 of 3 expects sign 1", "encounter: step 3 of 3 expects sign 3",
                           "CurrentAbility:Fire", "Fire Attack", "encounter: Track/Enemies2 begins",
                           "encounter: step 1 timed out; the group runs at the player", "headless: level 1 failed"})
    EXPECT_TRUE(play.logHas(line)) << line;
  const nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["abilities"], nlohmann::json::array({"Fire"}));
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
