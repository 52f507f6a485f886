// Level 1 won end to end by the executable: the first tap, the steering and the three
// encounters' signs, taps through the final fight, the kick along the tower, the end-level panel and its
// next-level button, which opens level 2 with the multiplied level gems in the bank.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <string>

namespace sr::test {
namespace {

std::string winScript() {
  std::string script =
      "1.0 button OnStartGamePanelClicked\n"
      "2 drag 0.5 0.8 1.5\n"
      "5.1 button AttackButton 1\n5.4 button AttackButton 2\n5.7 button AttackButton 3\n"
      "6.2 drag 0.8 0.2 2.0\n"
      "9 drag 0.2 0.6 3\n"
      "14 drag 0.6 0.4 1.5\n"
      "15.9 button AttackButton 2\n16.2 button AttackButton 3\n16.5 button AttackButton 1\n"
      "17.6 drag 0.5 0.9 1.5\n"
      "20.8 button AttackButton 3\n21.1 button AttackButton 1\n21.4 button AttackButton 2\n";
  // Four taps a second from the fight's start until well after the kick, and the next-level
  // button once the panel shows (after the tap at 31: a script's lines come in time order).
  for (int i = 0; i < 40; ++i) {
    script += std::to_string(23.0 + 0.25 * i) + " button OnTap\n";
    if (i == 32) script += "31 button NextLevel\n";
  }
  return script;
}

TEST(LevelWin, TapsWinTheFightTheTowerMultipliesTheGemsAndNextLevelOpensLevelTwo) {
  PlayFolder play;
  play.writeScript(winScript());
  AppRun run = play.play({"--input", play.script(), "--trace", "--levels", "1", "--seconds", "40"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["levelsWon"], 1) << s.dump();
  EXPECT_EQ(s["levelsFailed"], 0);
  EXPECT_TRUE(play.logHas("final enemy: the fight starts"));
  EXPECT_TRUE(play.logHas("final enemy: a punch of the character lands"));
  EXPECT_TRUE(play.logHas("final enemy: the kick"));
  EXPECT_TRUE(play.logHas("final enemy: flies "));
  EXPECT_TRUE(play.logHas("score tower: block X 1.0 counted, 1 blocks"));
  EXPECT_TRUE(play.logHas("headless: level 1 won"));

  // Again without the level limit, to the next-level button: level 2 opens with the bank.
  std::filesystem::remove(play.store());
  run = play.play({"--input", play.script(), "--trace", "--seconds", "32"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json next = play.readSummary();
  EXPECT_EQ(next["scene"], 2) << next.dump();
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["store"]["CurrentSceneIndex"], 2);
  // 21 gems on the way; the enemy crosses five blocks and the last one, X 1.8, pays:
  // round(1.8 x 21) = 38, banked and stored.
  EXPECT_TRUE(play.logHas("score tower: block X 1.8 counted, 5 blocks"));
  EXPECT_TRUE(play.logHas("end panel: 21 gems of the level pay 38"));
  EXPECT_EQ(next["store"]["GAmount"], 38);
  EXPECT_EQ(next["gems"], 38);
  EXPECT_TRUE(play.logHas("scene: loaded 2 (scenes/level_02.json)"));
}

// Level 1 won, then level 2 started and left to run into the track's first hazard. The
// summary's counts come from the panels the player saw; the won level's bank is stored, the
// failed level's pickups show in the bank but are never stored, and a replay drops them.
TEST(LevelWin, LevelsCountsAWonAndAFailedLevelAndTheSummaryAgreesWithTheStore) {
  PlayFolder play;
  play.writeScript(winScript() + "34 button OnStartGamePanelClicked\n");
  AppRun run = play.play({"--input", play.script(), "--trace", "--levels", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["levelsWon"], 1) << s.dump();
  EXPECT_EQ(s["levelsFailed"], 1);
  EXPECT_EQ(s["stopReason"], "--levels 2 reached (1 won, 1 failed)");
  EXPECT_TRUE(play.logHas("headless: level 1 won"));
  EXPECT_TRUE(play.logHas("headless: level 2 failed"));
  EXPECT_EQ(s["playerKilled"], true);
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["store"]["CurrentLevelNumber"], 2) << "the won level advanced the stored level";
  EXPECT_EQ(s["store"]["GAmount"], 38) << "level 1's multiplied gems, and nothing of the failed level";
  ASSERT_GT(s["levelGems"].get<int>(), 0) << "the failed level picked up gems before its death";
  EXPECT_EQ(s["gems"], s["store"]["GAmount"].get<int>() + s["levelGems"].get<int>())
      << "the bank shown is the stored one plus the failed level's pickups";

  // The failed panel's Replay reloads level 2 with the stored bank.
  std::filesystem::remove(play.store());
  play.writeScript(winScript() + "34 button OnStartGamePanelClicked\n41 button Replay\n");
  run = play.play({"--input", play.script(), "--trace", "--seconds", "42"});
  ASSERT_EQ(run.status, 0) << run.err;
  s = play.readSummary();
  EXPECT_EQ(s["levelsWon"], 1) << s.dump();
  EXPECT_EQ(s["levelsFailed"], 1);
  EXPECT_EQ(s["scene"], 2);
  EXPECT_EQ(s["playerKilled"], false);
  EXPECT_EQ(s["levelGems"], 0);
  EXPECT_EQ(s["gems"], 38);
  EXPECT_EQ(s["store"]["GAmount"], 38);
}

}  // namespace
}  // namespace sr::test
