// Recorded runs (--record FILE): a run's input written as an input script that --input plays
// back headless to the same summary and state hash, whether the input came from a script
// (with a death, keys, steering, swipes and frames of their own lengths), the autoplayer or
// a window at the real frame time; the script's header sets the run up unless the command line says
// otherwise; a recording that cannot be written is refused before anything starts.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace sr::test {
namespace {

// Plays `arguments` on a fresh store in `play`, recording to `recording`; the summary.
nlohmann::json playRecorded(PlayFolder& play, std::vector<std::string> arguments, const std::string& recording) {
  std::filesystem::remove(play.store());
  arguments.insert(arguments.end(), {"--record", recording});
  AppRun run = play.play(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return play.readSummary();
}

struct RoundTrip {
  const char* name;
  const char* script;                  // nullptr: no --input
  std::vector<std::string> arguments;  // the replay gets only --input and the stop option
  std::vector<std::string> stop;
};
// The case's name where the test framework shows its parameter (the test list, a failure),
// in place of the struct's raw bytes.
void PrintTo(const RoundTrip& trip, std::ostream* out) { *out << trip.name; }

class RecordedRun : public ::testing::TestWithParam<RoundTrip> {};

// The replay gives the same summary, field for field (its state hash too); recording the
// replay gives the same file again, so nothing of the run is lost on the way.
TEST_P(RecordedRun, ReplaysToTheSameSummaryAndStateHash) {
  PlayFolder play;
  const std::string first = play.folder.str() + "/first.txt", second = play.folder.str() + "/second.txt";
  std::vector<std::string> original;
  if (GetParam().script) {
    play.writeScript(GetParam().script);
    original = {"--input", play.script()};
  }
  original.insert(original.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  original.insert(original.end(), GetParam().stop.begin(), GetParam().stop.end());
  const nlohmann::json recorded = playRecorded(play, original, first);

  std::vector<std::string> replay{"--input", first};
  replay.insert(replay.end(), GetParam().stop.begin(), GetParam().stop.end());
  const nlohmann::json replayed = playRecorded(play, replay, second);
  EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]);
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(readWholeFile(second), readWholeFile(first));
  const std::string name = GetParam().name;
  if (name == "ADeathInTheSecondEncounter") {
    EXPECT_EQ(recorded["playerKilled"], true) << "the fixture is meant to die";
    EXPECT_EQ(recorded["levelsFailed"], 1);
  }
  if (name == "TheAutoplayerWinningLevelOne") {
    EXPECT_EQ(recorded["levelsWon"], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RecordedRun,
    ::testing::Values(
        // Answers the first group's signs, then lets the second group's timer run out; the
        // skipped press at the end is logged by the original run only.
        RoundTrip{"ADeathInTheSecondEncounter",
                  "0.5 button OnStartGamePanelClicked\n1.5 drag 0.5 0.55 0.3\n4.7 button AttackButton 1\n"
                  "5.0 button AttackButton 2\n5.3 button AttackButton 3\n6 button NextLevel\n",
                  {"--seed", "7", "--theme", "brakka", "--dt", "0.02"},
                  {"--levels", "1"}},
        // Frames of uneven lengths (as a window's), the keys, the steering keys and swipes.
        RoundTrip{"KeysSteeringSwipesAndUnevenFrames",
                  "0 frames 0.016*10 0.0331 0.008 0.25 0.0166*40 0.021\n"
                  "0.2 key Enter\n0.4 steer 1\n0.9 steer -1\n1.1 steer 0\n1.2 swipe Left\n1.3 swipe-cancel\n"
                  "1.4 down 300px 1500.25px\n1.5 move 0.6 0.8\n1.6 up\n",
                  {},
                  {"--seconds", "3"}},
        // The autoplayer's presses and drags, heard on the pointer like a person's.
        RoundTrip{"TheAutoplayerWinningLevelOne", nullptr, {"--bot", "--theme", "brakka"}, {"--levels", "1"}}),
    [](const ::testing::TestParamInfo<RoundTrip>& c) { return std::string(c.param.name); });

TEST(RecordedRunHeader, SetsUpTheReplayAndTheCommandLineWinsOverIt) {
  PlayFolder play;
  play.writeScript("0.5 button OnStartGamePanelClicked\n");
  const std::string recording = play.folder.str() + "/recording.txt";
  playRecorded(play, {"--input", play.script(), "--seed", "12", "--theme", "brakka", "--dt", "0.025", "--seconds", "1"},
               recording);
  const std::string text = readWholeFile(recording);
  for (const char* header : {"\nseed 12\n", "\ntheme Brakka\n", "\nframe-time 0.025\n", "\nscreen 1080 1920\n"})
    EXPECT_NE(text.find(header), std::string::npos) << header << " in\n" << text;

  std::filesystem::remove(play.store());
  ASSERT_EQ(play.play({"--input", recording, "--seconds", "1"}).status, 0);
  EXPECT_EQ(play.readSummary()["theme"], "Brakka");
  EXPECT_EQ(play.readSummary()["frames"], 40) << "the header's frame time";

  std::filesystem::remove(play.store());
  ASSERT_EQ(play.play({"--input", recording, "--seconds", "1", "--theme", "tenvar", "--seed", "3"}).status, 0);
  EXPECT_EQ(play.readSummary()["theme"], "Tenvar");
  EXPECT_TRUE(play.logHas("input: --theme Tenvar is given; the script's theme Brakka is not used"));
  EXPECT_TRUE(play.logHas("input: --seed 3 is given; the script's seed 12 is not used"));
}

TEST(RecordedRunFile, AnUnwritablePathIsRefusedBeforeAnythingStarts) {
  PlayFolder play;
  struct Case {
    std::string path;
    std::string why;
  };
  std::filesystem::create_directory(play.folder.path() / "a-folder");
  const Case cases[] = {{"/no-such-folder/run.txt", "no folder \"/no-such-folder\""},
                        {play.folder.str() + "/a-folder", "it is a folder"}};
  for (const Case& c : cases) {
    AppRun run = play.play({"--seconds", "0.1", "--record", c.path});
    EXPECT_EQ(run.status, 2) << c.path;
    EXPECT_EQ(run.err, "signrunner: --record: cannot write \"" + c.path + "\": " + c.why + "\n");
    EXPECT_FALSE(std::filesystem::exists(play.store())) << "nothing started";
  }
}

// A window at the real frame time: every frame's measured time is recorded and the headless
// replay runs each frame for exactly as long, so it ends at the same game time, frame and hash.
TEST(RecordedRunWindow, AWindowRunAtTheRealFrameTimeReplaysHeadless) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  PlayFolder play;
  const std::string recording = play.folder.str() + "/window.txt";
  AppRun run = runApp({"--store", play.store(), "--log", play.log(), "--summary", play.summary(), "--seconds", "1.5",
                       "--size", "270x480", "--record", recording},
                      play.folder, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(play.logHas("desktop: window 270x480")) << readWholeFile(play.log());
  const nlohmann::json windowed = play.readSummary();
  const std::string text = readWholeFile(recording);
  EXPECT_NE(text.find(" frames "), std::string::npos) << "real frames are recorded:\n" << text;
  EXPECT_NE(text.find("\nscreen 270 480\n"), std::string::npos) << text;

  std::filesystem::remove(play.store());
  ASSERT_EQ(play.play({"--input", recording, "--seconds", "1.5"}).status, 0);
  EXPECT_EQ(play.readSummary(), windowed);
}

}  // namespace
}  // namespace sr::test
