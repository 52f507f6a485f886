// The executable's command line: --help documents every option, and each unknown option or
// bad value is refused with one line naming it and status 2, before anything is touched.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sr::test {
namespace {

// Checks the executable from outside, through its arguments, exit status and captured output. The
// help test looks for fixed fragments in the text on run.out. The refusal test is one
// parameterised body fed by a table: each RefusalCase supplies arguments and the text expected in
// the single error line. The body adds a store path of its own to those arguments, so it can also
// check that a refused run created no store there.
TEST(CommandLine, HelpDocumentsEveryOptionAndTheStoreCommand) {
  TempFolder folder;
  AppRun run = runApp({"--help"}, folder);
  EXPECT_EQ(run.status, 0);
  // Plain substring search, so neither order nor layout of the help is checked. Entries such as
  // "set KEY VALUE" pin the argument form along with the command's name. EXPECT rather than ASSERT
  // lets one run report each fragment that is absent.
  for (const char* option : {"--headless", "--store", "--theme", "--seed", "--dt", "--seconds", "--input", "--bot",
                             "--levels", "--log", "--trace", "--summary", "--help", "store list", "get KEY",
                             "set KEY VALUE", "delete KEY", "reset", "tenvar", "brakka", "button OPERATION",
                             "drag X1 X2 SECONDS", "swipe-cancel", "--size", "--screenshot", "Escape"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

struct RefusalCase {
  // Becomes the last part of the generated test's name, so it must be unique in the table and made
  // of letters, digits or underscores.
  const char* name;
  // Given without --store, which the test body inserts itself.
  std::vector<std::string> arguments;
  const char* fragment;  // the one line must name the fault
};

class CommandLineRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CommandLineRefusal, PrintsOneLineNamingItAndExitsTwo) {
  TempFolder folder;
  std::vector<std::string> arguments = GetParam().arguments;
  const std::string store = folder.str() + "/progress.db";
  // The option goes in front of the case's own arguments, or just after "store" when that word
  // leads: {"store", "get"} becomes store --store PATH get. Appending it instead would change some
  // cases: {"--log"} must stay last to lack its value, and whatever follows "--" in
  // StoreSetBareMinus would no longer stand as an option. The empty() test comes first because
  // arguments[0] is invalid on an empty vector.
  arguments.insert(arguments.begin() + (arguments.empty() || arguments[0] != "store" ? 0 : 1), {"--store", store});
  AppRun run = runApp(arguments, folder);
  EXPECT_EQ(run.status, 2);
  std::vector<std::string> lines = linesOf(run.err);
  // Has to be an ASSERT: with no line at all, lines[0] below would read past the end.
  ASSERT_EQ(lines.size(), 1u) << run.err;
  // How strict this is depends on the row: "--dt" accepts any wording that names the option, while
  // "--dt: expected seconds from 0.0001" also pins the lower limit.
  EXPECT_NE(lines[0].find(GetParam().fragment), std::string::npos) << lines[0];
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(std::filesystem::exists(store));  // refused before the store was opened
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in RefusalCase's namespace;
// otherwise failures show the struct's raw bytes instead of its name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
// The integer rows sit just outside the 32-bit range: 4294967296 is 2^32, which would wrap to 0 if
// truncated, and -2147483649 is one below the minimum. Byte positions in the key messages count
// from 1: "Level" fills bytes 1 to 5, so the newline is byte 6. The message spells it as \x0a,
// which keeps the refusal on one line.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRefusal,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--fast"}, "unknown option \"--fast\""},
        RefusalCase{"StrayArgument", {"level2"}, "unexpected argument \"level2\""},
        RefusalCase{"FrameTimeNotANumber", {"--dt", "abc"}, "--dt: expected seconds"},
        RefusalCase{"FrameTimeZero", {"--dt", "0"}, "--dt"},
        RefusalCase{"FrameTimeAboveTheLongestFrame", {"--dt=0.5"}, "--dt"},
        // 1e-300 passes as a double and is 0 as the float the clock counts: a run without end.
        RefusalCase{"FrameTimeZeroAsAFloat", {"--dt", "1e-300"}, "--dt: expected seconds from 0.0001"},
        RefusalCase{"FrameTimeShorterThanAnyDisplays", {"--dt", "1e-9"}, "--dt: expected seconds from 0.0001"},
        RefusalCase{"FrameTimeHexadecimal", {"--dt", "0x1p-6"}, "--dt: expected seconds from 0.0001 to 0.333 (the "
                                                                 "longest frame) in decimal (hexadecimal is not taken)"},
        RefusalCase{"SecondsHexadecimal", {"--seconds", "0x10"}, "--seconds: expected seconds of game time, 0 or "
                                                                  "more in decimal (hexadecimal is not taken)"},
        RefusalCase{"SecondsWithABlank", {"--seconds", " 5"}, "--seconds: expected seconds"},
        RefusalCase{"HeadlessScreenshot", {"--headless", "--screenshot", "1:x.png"}, "--screenshot: "},
        RefusalCase{"HeadlessSize", {"--headless", "--size", "540x960"}, "--size: "},
        RefusalCase{"NegativeSeed", {"--seed", "-3"}, "--seed: expected a whole number"},
        RefusalCase{"NoLevels", {"--levels", "0"}, "--levels"},
        RefusalCase{"SecondsNotANumber", {"--seconds", "ten"}, "--seconds"},
        RefusalCase{"MissingValue", {"--log"}, "--log needs a value"},
        RefusalCase{"FlagWithAValue", {"--trace=yes"}, "--trace takes no value"},
        RefusalCase{"UnknownTheme", {"--theme", "ninja"}, "unknown theme \"ninja\"; valid themes: tenvar, brakka"},
        RefusalCase{"LogInAMissingFolder", {"--log", "/nonexistent-folder/play.log"},
                    "--log: cannot write \"/nonexistent-folder/play.log\": no folder \"/nonexistent-folder\""},
        RefusalCase{"SummaryIsAFolder", {"--summary", "/tmp"}, "--summary: cannot write \"/tmp\": it is a folder"},
        RefusalCase{"UnreadableScript", {"--input", "/nonexistent-folder/input.txt"}, "--input: cannot read"},
        RefusalCase{"StoreWithoutCommand", {"store"}, "store needs a command"},
        RefusalCase{"StoreUnknownCommand", {"store", "drop"}, "unknown command \"drop\""},
        RefusalCase{"StoreSetNotAnInteger", {"store", "set", "GAmount", "lots"}, "expected a 32-bit decimal integer"},
        RefusalCase{"StoreSetOutOfRange", {"store", "set", "GAmount", "4294967296"}, "expected a 32-bit decimal integer"},
        RefusalCase{"StoreSetBelowRange", {"store", "set", "GAmount", "-2147483649"}, "expected a 32-bit decimal integer"},
        RefusalCase{"StoreSetLeadingSpace", {"store", "set", "GAmount", " 12"}, "got \" 12\""},
        RefusalCase{"StoreSetTrailingSpace", {"store", "set", "GAmount", "12 "}, "got \"12 \""},
        RefusalCase{"StoreSetPlusSign", {"store", "set", "GAmount", "+12"}, "got \"+12\""},
        RefusalCase{"StoreSetHexadecimal", {"store", "set", "GAmount", "0x10"}, "got \"0x10\""},
        RefusalCase{"StoreSetBareMinus", {"store", "set", "--", "GAmount", "-"}, "got \"-\""},
        RefusalCase{"StoreSetManyDigits", {"store", "set", "GAmount", "000000000000012"}, "expected a 32-bit decimal"},
        RefusalCase{"StoreSetKeyWithANewline", {"store", "set", "Level\nGAmount", "3"},
                    "the key \"Level\\x0aGAmount\" holds the control byte 0x0a at byte 6"},
        RefusalCase{"StoreSetKeyWithAnEscape", {"store", "set", "\x1b[2J", "3"}, "control byte 0x1b at byte 1"},
        RefusalCase{"StoreSetKeyWithDelete", {"store", "set", "a\x7f", "3"}, "control byte 0x7f at byte 2"},
        RefusalCase{"StoreGetWithoutKey", {"store", "get"}, "store get needs KEY"},
        RefusalCase{"StoreUnknownOption", {"store", "list", "--all"}, "unknown option \"--all\""}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
