// Whole runs of the executable: what a headless play leaves in its log, its summary and its
// store, from a first launch, from stored progress, and from a damaged or outdated store.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sr::test {
namespace {

bool hasLineWith(const std::vector<std::string>& lines, const std::string& fragment) {
  for (const std::string& line : lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

TEST(PlayRun, FirstLaunchBootsTheFirstLevelAndReportsItInLogSummaryAndStore) {
  PlayFolder play;
  AppRun run = play.play({"--trace", "--seed", "7", "--dt", "0.02", "--seconds", "0.5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.empty()) << "the log goes to --log: " << run.out;

  // Trace lines carry the game time: the boot scene at 0, the level at the end of the first
  // frame, the level number written back at the level's creation.
  std::vector<std::string> lines = play.logLines();
  EXPECT_TRUE(hasLineWith(lines, "0.000 scene: loaded 0 (scenes/boot.json)")) << run.err;
  EXPECT_TRUE(hasLineWith(lines, "0.020 scene: loaded 1 (scenes/level_01.json)"));
  EXPECT_TRUE(hasLineWith(lines, "0.020 store: set CurrentLevelNumber = 1"));
  EXPECT_TRUE(hasLineWith(lines, "0.500 headless: stopped after 25 frames: --seconds 0.500 reached"));

  nlohmann::json s = play.readSummary();
  for (const char* key : {"scene", "level", "gems", "levelGems", "kickLevel", "frames", "gameTime", "levelsWon",
                          "levelsFailed", "playerKilled", "store", "theme"})
    EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["gems"], 0);
  EXPECT_EQ(s["levelGems"], 0);
  EXPECT_EQ(s["kickLevel"], 1);
  EXPECT_EQ(s["frames"], 25);
  EXPECT_NEAR(s["gameTime"].get<double>(), 0.5, 1e-5);
  EXPECT_EQ(s["levelsWon"], 0);
  EXPECT_EQ(s["levelsFailed"], 0);
  EXPECT_EQ(s["playerKilled"], false);
  EXPECT_EQ(s["store"], nlohmann::json({{"CurrentLevelNumber", 1}}));

  AppRun list = play.storeCommand({"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "CurrentLevelNumber 1\n");
}

TEST(PlayRun, StoredProgressOpensItsLevelScene) {
  PlayFolder play;
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"GAmount", "120"}, {"KickLevel", "2"}, {"CurrentLevelNumber", "4"}, {"CurrentSceneIndex", "2"}})
    ASSERT_EQ(play.storeCommand({"set", key, value}).status, 0);
  AppRun run = play.play({"--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["scene"], 2);
  EXPECT_EQ(s["level"], 4);
  EXPECT_EQ(s["gems"], 120);
  EXPECT_EQ(s["kickLevel"], 2);
  EXPECT_EQ(s["store"], nlohmann::json({{"CurrentLevelNumber", 4},
                                        {"CurrentSceneIndex", 2},
                                        {"GAmount", 120},
                                        {"KickLevel", 2}}));
}

TEST(PlayRun, AStoredSceneIndexOutsideTheBuildListOpensTheFirstLevelAndSaysSo) {
  PlayFolder play;
  ASSERT_EQ(play.storeCommand({"set", "CurrentSceneIndex", "9"}).status, 0);  // an update removed scenes
  AppRun run = play.play({"--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("loader: stored scene index 9 is not a level scene")) << readWholeFile(play.log());
  EXPECT_TRUE(play.logHas("opening scene 1"));
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["level"], 1);
  // The index stays as it was until the next level picks one.
  EXPECT_EQ(s["store"]["CurrentSceneIndex"], 9);
}

TEST(PlayRun, ADamagedStoreIsSetAsideAndPlayStartsFromTheDefaults) {
  PlayFolder play;
  play.folder.write("progress.db", std::string(4096, 'x'));
  AppRun run = play.play({"--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("store: \"" + play.store() + "\" is damaged")) << readWholeFile(play.log());
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["gems"], 0);
  EXPECT_EQ(s["store"], nlohmann::json({{"CurrentLevelNumber", 1}}));
  // The damaged bytes are kept beside the new store, for a person to look at.
  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(play.folder.path()))
    setAside += entry.path().filename().string().rfind("progress.db.damaged", 0) == 0;
  EXPECT_EQ(setAside, 1);
  EXPECT_EQ(play.storeCommand({"get", "CurrentLevelNumber"}).out, "1\n");
}

struct ThemeCase {
  const char* name;
  const char* settingsFile;  // nullptr: the build's own
  std::vector<std::string> arguments;
  const char* theme;
  const char* logFragment;  // nullptr: none expected
};

class LaunchTheme : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(LaunchTheme, BecomesTheGameManagersTheme) {
  const ThemeCase& c = GetParam();
  PlayFolder play;
  if (c.settingsFile) play.writeAsset("game_settings.json", c.settingsFile);
  std::vector<std::string> arguments{"--seconds", "0.1"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  AppRun run = play.play(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(play.readSummary()["theme"], c.theme);
  if (c.logFragment) {
    EXPECT_TRUE(play.logHas(c.logFragment)) << readWholeFile(play.log());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LaunchTheme,
    ::testing::Values(
        ThemeCase{"BuildDefault", nullptr, {}, "Tenvar", nullptr},
        ThemeCase{"SettingsFile", R"({"theme": "Brakka"})", {}, "Brakka", nullptr},
        ThemeCase{"OptionOverSettings", R"({"theme": "Tenvar"})", {"--theme", "brakka"}, "Brakka", nullptr},
        ThemeCase{"OptionAnyCase", nullptr, {"--theme=Brakka"}, "Brakka", nullptr},
        ThemeCase{"BadSettingsFile", "{\n  \"theme\": \"Ninja\"\n}", {}, "Tenvar",
                  "settings: assets/game_settings.json:2:12: theme: expected \"Tenvar\" or \"Brakka\", got \"Ninja\"; "
                  "using theme Tenvar"}),
    [](const ::testing::TestParamInfo<ThemeCase>& c) { return std::string(c.param.name); });

TEST(PlayRun, TheAutoplayerAndTheWindowSayTheyAreNotThereYet) {
  PlayFolder play;
  AppRun run = play.run({"--bot", "--store", play.store(), "--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("bot: the autoplayer is not there yet"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("running headless"), std::string::npos);  // no --headless given
}

TEST(PlayRun, AMalformedScriptLineStopsTheRunBeforeItStarts) {
  PlayFolder play;
  play.writeScript("# start, then steer\n0.5 button OnStartGamePanelClicked\n1.0 drag 0.2 left 0.5\n");
  AppRun run = play.play({"--input", play.script()});
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> lines = linesOf(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0], "signrunner: " + play.script() + ":3: X2: expected a screen fraction from 0 to 1, got \"left\"");
  EXPECT_FALSE(std::filesystem::exists(play.store()));
  EXPECT_FALSE(std::filesystem::exists(play.summary()));
}

TEST(PlayRun, ASecondGameOnTheSameStoreIsRefused) {
  PlayFolder play;
  // The lock a running game holds, taken here as a game would.
  int fd = ::open((play.store() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  AppRun run = play.play({"--seconds", "0.1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is in use by another running game"), std::string::npos) << run.err;
  ::close(fd);
  EXPECT_EQ(play.play({"--seconds", "0.1"}).status, 0);
}

}  // namespace
}  // namespace sr::test
