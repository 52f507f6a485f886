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
  ASSERT_EQ(play.storeCommand({"set", "CurrentSceneIndex", "14"}).status, 0);  // an update removed scenes
  AppRun run = play.play({"--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("loader: stored scene index 14 is not a level scene")) << readWholeFile(play.log());
  EXPECT_TRUE(play.logHas("opening scene 1"));
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["level"], 1);
  // The index stays as it was until the next level picks one.
  EXPECT_EQ(s["store"]["CurrentSceneIndex"], 14);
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

TEST(PlayRun, AStoreThatCannotBeOpenedLeavesPlayInMemory) {
  PlayFolder play;
  std::filesystem::create_directories(play.store());  // a folder where the file should be
  AppRun run = play.play({"--trace", "--seconds", "0.1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("store: \"" + play.store() + "\": unable to open database file; playing on with a store "
                          "in memory, progress will not be kept"))
      << readWholeFile(play.log());
  EXPECT_TRUE(play.logHas("store: set CurrentLevelNumber = 1"));  // traced as the file store does
  EXPECT_EQ(play.readSummary()["store"], nlohmann::json({{"CurrentLevelNumber", 1}}));
  EXPECT_TRUE(std::filesystem::is_directory(play.store()));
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

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }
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

TEST(PlayRun, TheAutoplayerSaysItPlaysAndNoDisplayMeansHeadless) {
  PlayFolder play;
  // No --headless, but no display either.
  AppRun run = runApp({"--bot", "--store", play.store(), "--seconds", "0.1"}, play.folder,
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("bot: the autoplayer plays"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("headless: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"),
            std::string::npos)
      << run.out;
}

TEST(PlayRun, AMalformedScriptLineStopsTheRunBeforeItStarts) {
  PlayFolder play;
  play.writeScript("# start, then steer\n0.5 button OnStartGamePanelClicked\n1.0 drag 0.2 left 0.5\n");
  AppRun run = play.play({"--input", play.script()});
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> lines = linesOf(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0], "signrunner: " + play.script() + ":3:14: X2: expected a screen fraction from 0 to 1, got \"left\"");
  EXPECT_FALSE(std::filesystem::exists(play.store()));
  EXPECT_FALSE(std::filesystem::exists(play.summary()));
}

// The boot scene asks for level 1, whose file is broken: the located refusal was only in the
// log and the run idled on the boot scene with status 0.
TEST(PlayRun, ARefusedLevelSceneEndsTheRunWithStatusOneAndTheRefusalOnStandardError) {
  PlayFolder play;
  play.writeAsset("scenes/level_01.json", "{\"objects\": [{\"name\": \"Track\", \"components\": 7}]}\n");
  AppRun run = play.play({"--seconds", "1"});
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> lines = linesOf(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("signrunner: a scene was refused: assets/scenes/level_01.json:1:", 0), 0u) << lines[0];
  EXPECT_TRUE(play.logHas("headless: stopped after 1 frames: a scene was refused: assets/scenes/level_01.json:1:"))
      << readWholeFile(play.log());
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["scene"], 0) << "still the boot scene";
  EXPECT_EQ(s["stopReason"].get<std::string>().rfind("a scene was refused: assets/scenes/level_01.json:1:", 0), 0u);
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

// ---- scripted play

// Where the build's kick-upgrade button sits on the 1080 x 1920 headless screen, as screen
// fractions: the middle of the bottom-anchored button.
constexpr const char* KickButtonSpot = "0.5 0.82";

TEST(ScriptedPlay, KickPurchasesThenTheFirstTapThroughButtonsAndThePointer) {
  PlayFolder play;
  ASSERT_EQ(play.storeCommand({"set", "GAmount", "170"}).status, 0);
  play.writeScript(std::string("# two purchases by button, one by a finger, then start\n") +
                   "0.10 button OnUpgradeKickButtonClicked   # 170 -> 120, level 2\n"
                   "0.20 button OnUpgradeKickButtonClicked   # 120 -> 20, level 3\n"
                   "0.30 down " + KickButtonSpot + "\n"
                   "0.32 up                                  # 20 < 150: nothing\n"
                   "0.50 down 0.5 0.3\n"
                   "0.52 up                                  # the start panel\n"
                   "0.60 button OnUpgradeKickButtonClicked   # hidden now\n"
                   "0.70 button Replay                       # no failed panel\n");
  AppRun run = play.play({"--trace", "--input", play.script(), "--seconds", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = play.logLines();
  int presses = 0;
  for (const std::string& line : lines)
    presses += line.find("ui: pressed Canvas/KickUpgradeButton (OnUpgradeKickButtonClicked)") != std::string::npos;
  EXPECT_EQ(presses, 3);
  for (const char* fragment :
       {"input: line 2 (0.100 s): tap at (540, 1580) on Canvas/KickUpgradeButton (OnUpgradeKickButtonClicked)",
        "0.100 store: set GAmount = 120, KickLevel = 2", "0.200 store: set GAmount = 20, KickLevel = 3", "0.500 ui: pressed Canvas/StartPanel (OnStartGamePanelClicked)",
        "0.500 ui: hidden Canvas/KickUpgradeButton", "0.500 ui: removed Canvas/StartPanel",
        "input: line 8 (0.600 s): no visible button bound to OnUpgradeKickButtonClicked; press skipped",
        "input: line 9 (0.700 s): no visible button bound to Replay; press skipped"})
    EXPECT_TRUE(hasLineWith(lines, fragment)) << fragment << "\n" << readWholeFile(play.log());
  EXPECT_FALSE(hasLineWith(lines, "store: set KickLevel = 4"));  // the finger's tap bought nothing

  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["gems"], 20);
  EXPECT_EQ(s["kickLevel"], 3);
  EXPECT_EQ(s["store"], nlohmann::json({{"CurrentLevelNumber", 1}, {"GAmount", 20}, {"KickLevel", 3}}));
  EXPECT_EQ(play.storeCommand({"get", "KickLevel"}).out, "3\n");
}

// The build's level scenes with two buttons more, on a canvas of their own above the HUD, to
// drive a level to its end from a script: "Win" shows the end-level panel (as after a won
// final fight), "Die" the failed panel (as 2 s after a death).
void addLevelEndButtons(PlayFolder& play) {
  for (int level = 1; level <= 10; ++level) {
    const std::string file = std::string("scenes/level_") + (level < 10 ? "0" : "") + std::to_string(level) + ".json";
    nlohmann::json scene = nlohmann::json::parse(readWholeFile(play.assets() + "/" + file), nullptr, true, true);
    scene["objects"].push_back(nlohmann::json::parse(R"({"name": "TestCanvas",
        "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
          {"name": "Win", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]},
            {"type": "Button", "operation": "ShowEndLevelPanel", "target": "Managers"}]},
          {"name": "Die", "components": [
            {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 100]},
            {"type": "Button", "operation": "ShowFailedPanel", "target": "Managers"}]}]})"));
    play.writeAsset(file, scene.dump(2));
  }
}

TEST(ScriptedPlay, LevelsEndWonAndFailedAndTheLevelsOptionStopsTheRun) {
  PlayFolder play;
  addLevelEndButtons(play);
  play.writeScript(
      "0.1 button OnStartGamePanelClicked\n"
      "0.2 button ShowFailedPanel      # level 1 failed\n"
      "0.3 button Replay               # level 1 again\n"
      "0.5 button ShowEndLevelPanel    # level 1 won\n"
      "2.6 button NextLevel            # level 2, scene 2 (the button shows 2 s after the panel)\n"
      "2.8 button ShowEndLevelPanel    # level 2 won: the third level ended\n"
      "4.9 button NextLevel            # never played\n");
  AppRun run = play.play({"--trace", "--input", play.script(), "--levels", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = play.logLines();
  for (const char* fragment :
       {"ui: shown Canvas/FailedPanel", "headless: level 1 failed", "ui: pressed Canvas/FailedPanel/ReplayButton (Replay)",
        "scene: loaded 1 (scenes/level_01.json)", "headless: level 1 won",
        "ui: pressed Canvas/EndLevelPanel/NextLevelButton (NextLevel)", "store: set CurrentSceneIndex = 2",
        "store: set CurrentLevelNumber = 2", "scene: loaded 2 (scenes/level_02.json)", "headless: level 2 won",
        // the run stops when level 2's end has played out: its next-level button shows at 4.8 s
        "headless: stopped after 288 frames: --levels 3 reached (2 won, 1 failed)"})
    EXPECT_TRUE(hasLineWith(lines, fragment)) << fragment << "\n" << readWholeFile(play.log());
  int levelOneLoads = 0;
  for (const std::string& line : lines) levelOneLoads += line.find("scene: loaded 1 (") != std::string::npos;
  EXPECT_EQ(levelOneLoads, 2);  // the boot's and the replay's

  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["scene"], 2);
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["levelsWon"], 2);
  EXPECT_EQ(s["levelsFailed"], 1);
  // Each won level banks its (here no) gems and stores the bank.
  EXPECT_EQ(s["store"], nlohmann::json({{"CurrentLevelNumber", 2}, {"CurrentSceneIndex", 2}, {"GAmount", 0}}));
  EXPECT_EQ(s["stopReason"], "--levels 3 reached (2 won, 1 failed)");
}

// Nothing plays the level, so it never ends: --levels alone must not run for ever.
TEST(ScriptedPlay, LevelsThatNeverEndStopAtTheGameTimeCapAndTheSummarySaysWhy) {
  PlayFolder play;
  AppRun run = play.play({"--levels", "1", "--dt", "0.25"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string reason = "300.000 s of game time without --seconds before --levels 1 was reached";
  EXPECT_TRUE(play.logHas("headless: stopped after 1200 frames: " + reason)) << readWholeFile(play.log());
  nlohmann::json s = play.readSummary();
  EXPECT_EQ(s["stopReason"], reason);
  EXPECT_EQ(s["levelsWon"], 0);
}

TEST(ScriptedPlay, WithoutLimitsTheRunEndsWhenTheScriptIsUsedUpAndTheGameWaits) {
  PlayFolder play;
  addLevelEndButtons(play);
  play.writeScript("0.1 button OnStartGamePanelClicked\n0.5 button ShowFailedPanel\n");
  AppRun run = play.play({"--input", play.script()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("headless: stopped after 30 frames: the game waits for a button and the input script is "
                          "used up"))
      << readWholeFile(play.log());
  EXPECT_EQ(play.readSummary()["levelsFailed"], 1);
}

// "Mouse X" is a speed, so a phone at 120 Hz steers as hard as one at 60 Hz: the same drag of
// 0.3 of the screen over one second moves the runner alike at 30, 60 and 120 frames a second
// (it moved 7 m, 4.1 m and 2.0 m while the axis was the movement of one frame).
TEST(ScriptedPlay, TheSameDragSteersAlikeAt30_60And120FramesASecond) {
  std::vector<double> x;
  for (const char* dt : {"0.0333333", "0.0166667", "0.00833333"}) {
    PlayFolder play;
    play.writeScript("0.2 button OnStartGamePanelClicked\n0.5 drag 0.35 0.65 1.0\n");
    AppRun run = play.play({"--input", play.script(), "--seconds", "2", "--dt", dt});
    ASSERT_EQ(run.status, 0) << run.err;
    x.push_back(play.readSummary()["player"]["x"].get<double>());
  }
  EXPECT_NEAR(x[1], 4.1, 0.2) << "the feel at 60 fps is kept";
  EXPECT_NEAR(x[0], x[1], 0.15) << "30 fps";
  EXPECT_NEAR(x[2], x[1], 0.15) << "120 fps";
}

TEST(ScriptedPlay, SwipesGoToTheSwipeDetectorsThatListen) {
  PlayFolder play;
  // Level 1 with a detector of its own; its handlers are names no component offers, so the
  // log shows each report and, once, the missing operation.
  const std::string path = play.assets() + "/scenes/level_01.json";
  nlohmann::json scene = nlohmann::json::parse(readWholeFile(path), nullptr, true, true);
  scene["objects"].push_back(nlohmann::json::parse(R"({"name": "Swiper", "components": [
      {"type": "SwipeDetector", "swipeOperation": "OnSwipe", "cancelOperation": "OnSwipeCanceled",
       "directions": ["Left", "Right"]}]})"));
  play.writeAsset("scenes/level_01.json", scene.dump(2));
  play.writeScript("0.0 swipe Left   # the boot scene: nobody listens yet\n"
                   "0.2 swipe Left\n0.3 swipe Up\n0.4 swipe-cancel\n");
  AppRun run = play.play({"--trace", "--input", play.script(), "--seconds", "0.5"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = play.logLines();
  for (const char* fragment : {"input: line 1 (0.000 s): swipe Left skipped: no swipe detector is listening",
                               "0.200 input: swipe Left (Swiper)", "0.300 input: swipe canceled (Swiper)",
                               "0.400 input: swipe canceled (Swiper)",
                               "object \"Swiper\": no component offers operation \"OnSwipe\""})
    EXPECT_TRUE(hasLineWith(lines, fragment)) << fragment << "\n" << readWholeFile(play.log());
}

// After the build order (ten level scenes) each next scene is drawn from the seeded random
// source, so a seed fixes the whole rotation and two runs with it agree exactly.
TEST(ScriptedPlay, ASeedReproducesTheRandomRotation) {
  constexpr int NextLevels = 14;
  std::string script;
  for (int level = 0; level < NextLevels; ++level) {
    // The next-level button shows 2 s after the end-level panel.
    const double t = 0.1 + 2.3 * level;
    script += std::to_string(t) + " button ShowEndLevelPanel\n" + std::to_string(t + 2.1) + " button NextLevel\n";
  }
  auto rotation = [&](const char* seed) {
    PlayFolder play;
    addLevelEndButtons(play);
    play.writeScript(script);
    EXPECT_EQ(play.play({"--trace", "--seed", seed, "--input", play.script(), "--seconds", "33"}).status, 0);
    std::vector<int> scenes;
    for (const std::string& line : play.logLines())
      if (auto at = line.find("scene: loaded "); at != std::string::npos) scenes.push_back(std::stoi(line.substr(at + 14)));
    nlohmann::json s = play.readSummary();
    EXPECT_EQ(s["level"], NextLevels + 1);
    return scenes;
  };
  const std::vector<int> first = rotation("5");
  ASSERT_EQ(first.size(), std::size_t{NextLevels + 2});  // boot, level 1, then the next levels
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(first[static_cast<std::size_t>(i)], i) << "the build order first";
  for (std::size_t i = 11; i < first.size(); ++i) EXPECT_TRUE(first[i] >= 1 && first[i] <= 10) << first[i];
  EXPECT_EQ(rotation("5"), first);
}

}  // namespace
}  // namespace sr::test
