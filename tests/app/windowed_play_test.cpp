// Whole runs of the executable in a window (under xvfb-run in ./test): a scripted run plays
// at the fixed frame time, presses what its script presses, photographs the frame asked
// for and stops at --seconds; window options are checked before anything starts.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sr::test {
namespace {

TEST(WindowedPlay, AScriptedRunPlaysPhotographsAndStopsAtItsSeconds) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  PlayFolder play;
  play.writeScript("0.1 button OnStartGamePanelClicked\n");
  const std::string shot = play.folder.str() + "/start.png";
  // Under the sanitizers the child's leak check is off: SDL unloads Mesa's GL libraries as the
  // window closes, and the one-time allocations they keep can then be neither named nor
  // suppressed. The window's own code is leak-checked in process (desktop_runner_test.cpp).
  AppRun run = runApp({"--store", play.store(), "--log", play.log(), "--trace", "--input", play.script(), "--seconds",
                       "0.5", "--size", "270x480", "--screenshot", "0.25:" + shot},
                      play.folder, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("desktop: window 270x480")) << readWholeFile(play.log());
  EXPECT_TRUE(play.logHas("ui: pressed Canvas/StartPanel (OnStartGamePanelClicked)"));
  EXPECT_TRUE(play.logHas("screenshot: " + shot + " (frame 15, asked for 0.250 s)"));
  EXPECT_TRUE(play.logHas("desktop: stopped after 30 frames: --seconds 0.500 reached"))
      << "with a script the window keeps the fixed 1/60 s";
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

// In the window the refusal stays on screen (photographed here) until the window closes, and
// the run still ends with status 1.
TEST(WindowedPlay, ARefusedSceneIsShownOnScreenAndEndsWithStatusOne) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  PlayFolder play;
  play.writeAsset("scenes/level_01.json", "{\"objects\": 3}\n");
  const std::string shot = play.folder.str() + "/refused.png";
  AppRun run = runApp({"--store", play.store(), "--log", play.log(), "--trace", "--seconds", "0.5", "--size", "270x480",
                       "--screenshot", "0.25:" + shot},
                      play.folder, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}, {"SIGNRUNNER_ASSETS", play.assets()}});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err.rfind("signrunner: a scene was refused: assets/scenes/level_01.json:1:", 0), 0u) << run.err;
  EXPECT_TRUE(play.logHas("desktop: stopped after 30 frames: --seconds 0.500 reached")) << readWholeFile(play.log());
  EXPECT_TRUE(play.logHas("screenshot: " + shot));
}

TEST(WindowedPlay, BadWindowOptionsStopTheRunBeforeItStarts) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
#ifdef SIGNRUNNER_HAS_DESKTOP
      {{"--size", "10x10"}, "signrunner: --size 10x10: each side must be between 64 and 8192 pixels"},
      {{"--screenshot", "soon:a.png"},
       "signrunner: --screenshot soon:a.png: the game time before ':' must be a number of seconds, 0 or more"},
      // Options a headless run cannot honour are refused, not ignored with status 0.
      {{"--headless", "--screenshot", "1:x.png"},
       "signrunner: --screenshot: a headless run has no window (--headless is given)"},
      {{"--headless", "--size", "540x960"}, "signrunner: --size: a headless run has no window (--headless is given)"},
#else
      {{"--size", "540x960"}, "signrunner: --size: this build has no window"},
#endif
  };
  for (const Case& c : cases) {
    PlayFolder play;
    std::vector<std::string> arguments{"--store", play.store()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    AppRun run = play.run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(play.store())) << "nothing started";
  }
}

// The window opens while the level loads, so a window that cannot open is found at the first
// frame: the run still ends there with status 1 and one line saying what is missing.
TEST(WindowedPlay, AWindowThatCannotOpenEndsTheRunWithStatusOne) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  struct Case {
    std::pair<std::string, std::string> variable;
    const char* message;
  };
  const Case cases[] = {
      {{"SDL_VIDEODRIVER", "no-such-driver"}, "window: cannot start SDL video: no-such-driver not available"},
      // Mesa's driver offering GL ES 2.0 only.
      {{"MESA_GLES_VERSION_OVERRIDE", "2.0"}, "window: no OpenGL ES 3.0 context"},
  };
  for (const Case& c : cases) {
    PlayFolder play;
    const std::string mark = play.folder.file("first-frame");
    AppRun run = runApp({"--store", play.store(), "--log", play.log(), "--seconds", "0.5", "--size", "270x480"},
                        play.folder,
                        {c.variable, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"},
                         {"SIGNRUNNER_FIRST_FRAME_MARK", mark}});
    EXPECT_EQ(run.status, 1) << c.variable.first << ": " << run.err;
    EXPECT_EQ(run.err.rfind(std::string("signrunner: ") + c.message, 0), 0u) << run.err;
    EXPECT_TRUE(play.logHas(std::string("desktop: stopped after 1 frames: ") + c.message)) << readWholeFile(play.log());
    EXPECT_FALSE(play.logHas("desktop: window ")) << "no window was shown";
    EXPECT_EQ(readWholeFile(mark), "") << "no frame was shown to mark";
  }
}

// A window's run ends its process without closing the GL driver piece by piece; what the run
// wrote is whole by then: the log on standard output up to its last line, the summary, and
// the store, which the next command can open.
TEST(WindowedPlay, ARunLeavesItsLogSummaryAndStoreWhole) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  PlayFolder play;
  AppRun run = runApp({"--store", play.store(), "--summary", play.summary(), "--seconds", "0.25", "--size", "270x480"},
                      play.folder, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("desktop: stopped after "), std::string::npos) << run.out;
  EXPECT_NE(lines.back().find(": --seconds 0.250 reached"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(play.store() + "-wal")) << "the store was closed before the process ended";
  const nlohmann::json summary = play.readSummary();
  EXPECT_EQ(summary["level"], 1) << summary.dump();
  EXPECT_GE(summary["gameTime"].get<double>(), 0.24) << summary.dump();

  AppRun listed = play.storeCommand({"list"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("CurrentLevelNumber 1"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace sr::test
