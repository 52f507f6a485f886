// The parse helpers behind --size and --screenshot: what they accept and how they refuse.
#include "platform/desktop/desktop_options.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

// A row with a size must parse to exactly that size. A row with nullopt must be refused with a
// message holding its fragment, so the table also fixes which reason goes with which mistake:
// "540" lacks the separator, while "540x" has it but lacks a number.
TEST(DesktopOptionsTest, WindowSizes) {
  struct Case {
    const char* text;
    std::optional<WindowSize> expected;
    // Empty for the accepted rows, where it is not looked at.
    const char* errorFragment;
  };
  const Case cases[] = {
      {"540x960", WindowSize{540, 960}, ""},
      {"1080X1920", WindowSize{1080, 1920}, ""},
      {"540", std::nullopt, "expected WIDTHxHEIGHT"},
      {"540x", std::nullopt, "two whole numbers"},
      {"x960", std::nullopt, "two whole numbers"},
      {"54.5x960", std::nullopt, "two whole numbers"},
      {"540x960x2", std::nullopt, "two whole numbers"},
      {"10x960", std::nullopt, "between 64 and 8192"},
      {"540x99999", std::nullopt, "between 64 and 8192"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each row's message starts out empty.
    std::string error;
    std::optional<WindowSize> got = parseWindowSize(c.text, &error);
    EXPECT_EQ(got, c.expected) << c.text;
    if (!c.expected) {
      EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.text << ": " << error;
      EXPECT_NE(error.find(c.text), std::string::npos) << "the message quotes the option: " << error;
    }
  }
}

TEST(DesktopOptionsTest, ScreenshotRequests) {
  std::string error;
  std::optional<ScreenshotRequest> r = parseScreenshotRequest("2.5:shots/start.png", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_DOUBLE_EQ(r->atSeconds, 2.5);
  EXPECT_EQ(r->path, "shots/start.png");
  // The first colon splits, so a path may hold colons of its own.
  r = parseScreenshotRequest("0:c:/x.png", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->path, "c:/x.png");

  // Both sides of the colon can be at fault: ":start.png" has nothing before it, "3:" nothing
  // after it. "nan" and "-1" read as numbers in the usual C sense, yet are refused as times.
  struct Refusal {
    const char* text;
    const char* errorFragment;
  };
  const Refusal refusals[] = {
      {"start.png", "expected SECONDS:FILE"},
      {":start.png", "expected SECONDS:FILE"},
      {"soon:start.png", "number of seconds"},
      {"-1:start.png", "number of seconds"},
      {"nan:start.png", "number of seconds"},
      {"3:", "file name after ':' is missing"},
  };
  for (const Refusal& c : refusals) {
    // An empty optional converts to false, so a refusal passes here.
    EXPECT_FALSE(parseScreenshotRequest(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
}  // namespace sr::test
