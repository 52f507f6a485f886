// The clock counts each frame's time within its limit; a time that is no time (a backend's
// timer gone wrong) counts as 0 instead of making game time NaN for the rest of the run.
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <limits>

namespace sr::test {
namespace {

TEST(Clock, CountsEachFrameWithinItsLimitAndNoTimeAsZero) {
  struct Case {
    const char* name;
    float real;
    float counted;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{"a 60 fps frame", 1.0f / 60, 1.0f / 60}, {"a stall", 2.0f, Clock::MaxFrameSeconds},
                        {"no time", 0, 0},                        {"negative", -0.5f, 0},
                        {"not a number", nan, 0},                 {"infinite", inf, 0},
                        {"minus infinite", -inf, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Clock::countedSeconds(c.real), c.counted) << c.name;
    EXPECT_EQ(Clock::isFrameTime(c.real), std::isfinite(c.real) && c.real >= 0) << c.name;
  }
}

TEST_F(EngineTest, ANotANumberFrameTimeCountsAsZeroAndIsLoggedOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine->runFrame(0.25f);
  engine->runFrame(nan);
  engine->runFrame(0.25f);
  engine->runFrame(std::numeric_limits<float>::infinity());
  EXPECT_EQ(engine->clock().gameTime(), 0.5);
  EXPECT_EQ(engine->clock().deltaTime(), 0);
  EXPECT_EQ(engine->clock().frameCount(), 4u);
  std::vector<std::string> said;
  for (const std::string& line : engine->log().captured())
    if (line.find("clock: ") != std::string::npos) said.push_back(line);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("clock: frame 2 lasted nan s, which is no time; it counts as 0"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace sr::test
