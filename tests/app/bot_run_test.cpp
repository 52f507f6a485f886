// The autoplayer through every level the build list ships, headless, in both themes (one at
// 60 frames a second, the other at 30, so both frame times are played too): every level is won (the summary's levelsWon), each end-level
// panel pays the level's gems times the multiplier of the last score block touched, and the
// bank, less the kick levels bought, is the sum of those payments, in the summary and in
// the store.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sr::test {
namespace {

// The levels the build ships: the build list's scenes after the boot scene.
int shippedLevelCount() {
  const nlohmann::json list = nlohmann::json::parse(
      readWholeFile(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/scenes/build.json"), nullptr, true, true);
  return static_cast<int>(list.at("scenes").size()) - 1;
}

struct BotCase {
  const char* name;
  const char* theme;
  const char* dt;
};

// What the log says each level paid, and what the kick levels bought cost.
struct Payments {
  std::vector<int> levelGems, paid;
  std::vector<double> multiplier;  // of the last block touched before each payment
  int kickCost = 0;
};

Payments readPayments(const std::vector<std::string>& lines) {
  Payments p;
  double lastBlock = 1.0;
  for (const std::string& line : lines) {
    int gems = 0, pay = 0, kick = 0;
    double block = 0;
    const std::size_t tower = line.find("score tower: block X ");
    const std::size_t panel = line.find("end panel: ");
    const std::size_t store = line.find("KickLevel = ");
    if (tower != std::string::npos && std::sscanf(line.c_str() + tower, "score tower: block X %lf counted", &block) == 1)
      lastBlock = block;
    if (panel != std::string::npos &&
        std::sscanf(line.c_str() + panel, "end panel: %d gems of the level pay %d", &gems, &pay) == 2) {
      p.levelGems.push_back(gems);
      p.paid.push_back(pay);
      p.multiplier.push_back(lastBlock);
      lastBlock = 1.0;
    }
    if (line.find("store: set") != std::string::npos && store != std::string::npos &&
        std::sscanf(line.c_str() + store, "KickLevel = %d", &kick) == 1)
      p.kickCost += 50 * (kick - 1);  // the price of level k is 50 x (k - 1)
  }
  return p;
}

TEST(BotRun, WinsEveryShippedLevelInBothThemes) {
  const int levels = shippedLevelCount();
  ASSERT_GE(levels, 1);
  // Each theme once: the sanitizer build plays these too, on as few as two cores.
  const std::vector<BotCase> cases{{"tenvar60", "tenvar", "0.0166666667"}, {"brakka30", "brakka", "0.0333333333"}};
  // The runs are independent: started together, they share the machine's cores.
  std::vector<PlayFolder> folders(cases.size());
  std::vector<RunningApp> running;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const PlayFolder& play = folders[i];
    running.push_back(play.start({"--bot", "--theme", cases[i].theme, "--dt", cases[i].dt, "--trace", "--log",
                                  play.log(), "--summary", play.summary()},
                                 cases[i].name));
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const PlayFolder& play = folders[i];
    const AppRun run = running[i].finish();
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json s = play.readSummary();
    // Without --seconds or --levels, headless, the bot plays the build's levels once.
    EXPECT_EQ(s["stopReason"], "the autoplayer ended the build's " + std::to_string(levels) + " levels (" +
                                   std::to_string(levels) + " won, 0 failed)");
    EXPECT_EQ(s["levelsWon"], levels) << s.dump();
    EXPECT_EQ(s["levelsFailed"], 0);
    EXPECT_EQ(s["playerKilled"], false);
    EXPECT_EQ(s["scene"], levels);
    EXPECT_EQ(s["store"]["CurrentSceneIndex"], levels);
    EXPECT_EQ(s["store"]["CurrentLevelNumber"], levels);

    const Payments p = readPayments(play.logLines());
    ASSERT_EQ(p.paid.size(), static_cast<std::size_t>(levels));
    int paidInAll = 0;
    for (std::size_t level = 0; level < p.paid.size(); ++level) {
      SCOPED_TRACE("level " + std::to_string(level + 1));
      EXPECT_GT(p.levelGems[level], 0) << "the bot takes gems";
      EXPECT_GT(p.multiplier[level], 1.0) << "the kick reaches the tower";
      EXPECT_EQ(p.paid[level], static_cast<int>(std::lround(p.multiplier[level] * p.levelGems[level])));
      paidInAll += p.paid[level];
    }
    EXPECT_EQ(s["gems"], paidInAll - p.kickCost);
    EXPECT_EQ(s["store"]["GAmount"], paidInAll - p.kickCost);
    EXPECT_EQ(s["kickLevel"], s["store"].value("KickLevel", 1));
  }
}

}  // namespace
}  // namespace sr::test
