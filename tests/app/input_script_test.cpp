// The input script (--input): a malformed line, or one the script cannot mean as written, is
// refused before anything starts with one line naming its file, line and column; a drag as
// long as a script may name plays without queueing its frames.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sr::test {
namespace {

struct ScriptRefusal {
  const char* name;
  const char* script;
  const char* located;  // what follows "signrunner: FILE"
};

class InputScriptRefusal : public ::testing::TestWithParam<ScriptRefusal> {};

TEST_P(InputScriptRefusal, NamesFileLineAndColumnAndStartsNothing) {
  PlayFolder play;
  play.writeScript(GetParam().script);
  AppRun run = play.play({"--input", play.script()});
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> lines = linesOf(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0], "signrunner: " + play.script() + GetParam().located);
  EXPECT_FALSE(std::filesystem::exists(play.store()));
  EXPECT_FALSE(std::filesystem::exists(play.summary()));
}

void PrintTo(const ScriptRefusal& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptRefusal,
    ::testing::Values(
        ScriptRefusal{"AMissingValueAtTheLinesEnd", "0 down 0.5\n", ":1:11: \"down\" takes 2 values (X Y), got 1"},
        ScriptRefusal{"ATimeGoingBack", "1.0 down 0.5 0.5\n\n  0.5 up\n",
                      ":3:3: the time 0.5 goes back from 1 on line 1; lines must come in time order"},
        ScriptRefusal{"AHexadecimalTime", "0x10 up\n",
                      ":1:1: expected a game time in seconds (0 to 1e+06) first in decimal (hexadecimal is not taken), "
                      "got \"0x10\""},
        ScriptRefusal{"AHexadecimalFraction", "0 down 0x1p-1 0.5\n",
                      ":1:8: X: expected a screen fraction from 0 to 1 in decimal (hexadecimal is not taken), got "
                      "\"0x1p-1\""},
        ScriptRefusal{"AHexadecimalArgument", "0 button AttackButton 0x2\n",
                      ":1:23: ARG: expected an integer, a number, true, false or text in decimal (hexadecimal is not "
                      "taken), got \"0x2\""},
        ScriptRefusal{"AnIntegerBeyond32Bits", "0 button AttackButton 4294967298\n",
                      ":1:23: ARG: expected an integer of 32 bits (-2147483648 to 2147483647), got \"4294967298\""},
        ScriptRefusal{"AnOperationNoComponentHas", "0.5 button OnStartGamePanelClicked\n0.6\tbutton OnStartGamePanelClickd\n",
                      ":2:12: no component type has an operation \"OnStartGamePanelClickd\" (buttons are bound to "
                      "operations such as OnStartGamePanelClicked, NextLevel, AttackButton)"},
        ScriptRefusal{"ADragLongerThanAnyRun", "0.5 drag 0 1 1e8\n",
                      ":1:14: SECONDS: expected a duration above 0 and at most 1e+06, got \"1e8\""},
        ScriptRefusal{"ATimeLaterThanAnyRun", "2e6 up\n",
                      ":1:1: expected a game time in seconds (0 to 1e+06) first, got \"2e6\""},
        // The header of a recorded run, and the lines only a recording writes.
        ScriptRefusal{"AHeaderLineAfterTheFirstEvent", "seed 3\n0.5 up\n\ntheme brakka\n",
                      ":4:1: the header line \"theme\" comes after the first event (line 2); header lines come first"},
        ScriptRefusal{"AHeaderLineGivenTwice", "seed 3\nseed 4\n",
                      ":2:1: a second \"seed\" line; the header gives each once"},
        ScriptRefusal{"AnUnknownTheme", "theme  plaid\n",
                      ":1:8: theme: unknown theme \"plaid\"; valid themes: tenvar, brakka"},
        ScriptRefusal{"ANegativeSeed", "seed -1\n", ":1:6: seed: expected a whole number from 0, got \"-1\""},
        ScriptRefusal{"AFrameTimeOfNoTime", "frame-time 0\n",
                      ":1:12: frame-time: expected seconds from 0.0001 to 0.333 (the longest frame), got \"0\""},
        ScriptRefusal{"AScreenWithOneSide", "screen 540\n", ":1:11: \"screen\" takes 2 values, got 1"},
        ScriptRefusal{"AFrameLongerThanTheLongest", "0 frames 0.016*3 0.5\n",
                      ":1:18: frames: expected a frame time in seconds from 0 to 0.333 (the longest frame), got \"0.5\""},
        ScriptRefusal{"AFrameCountOfNone", "0 frames 0.016*0\n",
                      ":1:16: frames: expected a count of frames from 1 to 1e12 after \"*\", got \"0\""},
        ScriptRefusal{"AnUnknownKey", "0 key Tab\n", ":1:7: KEY: expected 1, 2, 3, space or Enter, got \"Tab\""},
        ScriptRefusal{"APixelPositionBeyondAnyScreen", "0 down 2e6px 5px\n",
                      ":1:8: X: expected screen pixels within 1e+06, got \"2e6px\""}),
    [](const ::testing::TestParamInfo<ScriptRefusal>& c) { return std::string(c.param.name); });

// A drag of the longest length a script may name, on the smallest frame time: each frame
// works out its own move, so the run neither allocates a move per frame nor overflows a count.
TEST(InputScript, TheLongestDragPlaysFrameByFrame) {
  PlayFolder play;
  play.writeScript("0.1 button OnStartGamePanelClicked\n0.2 drag 0.5 1 1e6\n");
  AppRun run = play.play({"--input", play.script(), "--dt", "0.0001", "--seconds", "0.5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(play.logHas("headless: stopped after 5000 frames: --seconds 0.500 reached")) << readWholeFile(play.log());
}

}  // namespace
}  // namespace sr::test
