// The executable writes the first-frame mark when SIGNRUNNER_FIRST_FRAME_MARK names a file,
// headless and in a window (whose runner comes from the window module), between its launch
// and its exit; a path it cannot write stops the run before anything starts.
#include "tests/app/app_process.h"
#include "tests/support/wall_clock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sr::test {
namespace {

TEST(FirstFrameMarkRun, IsWrittenOnceBetweenLaunchAndExitHeadlessAndInAWindow) {
  struct Case {
    const char* name;
    bool window;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"headless", false, {"--headless"}},
      {"window", true, {"--size", "270x480"}},
  };
  for (const Case& c : cases) {
    if (c.window) {
#ifndef SIGNRUNNER_HAS_DESKTOP
      continue;
#endif
      if (!displayAvailable()) continue;  // ./test runs this under xvfb-run
    }
    PlayFolder play;
    const std::string mark = play.folder.file("first-frame");
    std::vector<std::string> arguments{"--store", play.store(), "--log", play.log(), "--seconds", "0.25"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const std::int64_t launched = wallNanoseconds();
    AppRun run = runApp(arguments, play.folder,
                        {{"SIGNRUNNER_FIRST_FRAME_MARK", mark}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    const std::int64_t exited = wallNanoseconds();
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(play.logHas("desktop: window "), c.window) << c.name;
    const std::int64_t marked = readFirstFrameMark(mark);
    ASSERT_GT(marked, 0) << c.name << ": not one line of seconds: \"" << readWholeFile(mark) << "\"";
    EXPECT_GT(marked, launched) << c.name;
    EXPECT_LT(marked, exited) << c.name;
  }
}

TEST(FirstFrameMarkRun, AMarkThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  PlayFolder play;
  const std::string mark = play.folder.file("no-such-folder/first-frame");
  AppRun run = runApp({"--headless", "--store", play.store(), "--seconds", "0.1"}, play.folder,
                      {{"SIGNRUNNER_FIRST_FRAME_MARK", mark}});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "signrunner: SIGNRUNNER_FIRST_FRAME_MARK: cannot write \"" + mark +
                         "\": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(play.store())) << "nothing started";
}

}  // namespace
}  // namespace sr::test
