// The engine's own trigonometry: close to the C library's everywhere the game uses it (a
// sweep of angles, inverse functions across their domains, atan2 in every quadrant), its
// rules for zeros, infinities and NaN, and pinned bits, so a change of compiler flags or of
// the code that moves a result in the last bit is seen here before a replay's hash moves.
#include "engine/math/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sr {
namespace {

// The distance between two floats in units in the last place.
std::int64_t ulps(float a, float b) {
  auto key = [](float f) {
    const std::int32_t bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? static_cast<std::int64_t>(INT32_MIN) - bits : static_cast<std::int64_t>(bits);
  };
  return std::llabs(key(a) - key(b));
}

TEST(Trig, FloatFormsStayWithinOneUlpOfTheLibrarysAcrossTheirRange) {
  for (int i = -200000; i <= 200000; ++i) {
    const float x = static_cast<float>(i) * 0.001f;  // -200..200 radians
    ASSERT_LE(ulps(trig::sin(x), std::sin(x)), 1) << "sin " << x;
    ASSERT_LE(ulps(trig::cos(x), std::cos(x)), 1) << "cos " << x;
    if (std::fabs(std::cos(x)) > 1e-3f) {  // away from the poles, where the last bit of x decides
      ASSERT_LE(ulps(trig::tan(x), std::tan(x)), 2) << "tan " << x;
    }
  }
  for (int i = -10000; i <= 10000; ++i) {
    const float x = static_cast<float>(i) / 10000.0f;
    ASSERT_LE(ulps(trig::asin(x), std::asin(x)), 1) << "asin " << x;
    ASSERT_LE(ulps(trig::acos(x), std::acos(x)), 1) << "acos " << x;
  }
  for (int i = 0; i < 3600; ++i) {  // every quadrant, at radii from tiny to large
    const float a = static_cast<float>(i) * 0.1f * 3.14159265f / 180.0f;
    for (float radius : {1e-6f, 1.0f, 3e4f}) {
      const float y = radius * std::sin(a), x = radius * std::cos(a);
      ASSERT_LE(ulps(trig::atan2(y, x), std::atan2(y, x)), 1) << "atan2 " << y << ", " << x;
    }
  }
}

TEST(Trig, DoubleFormsStayWithinAFewUlpsOfTheLibrarys) {
  for (int i = -100000; i <= 100000; ++i) {
    const double x = i * 0.0173;  // beyond +-1700 radians: a track's swing after half an hour
    ASSERT_NEAR(trig::sin(x), std::sin(x), 4e-16) << "sin " << x;
    ASSERT_NEAR(trig::cos(x), std::cos(x), 4e-16) << "cos " << x;
  }
  for (double x : {-1e6, -12345.678, 1e-9, 0.5, 1.0, 7.0, 1e6})
    EXPECT_NEAR(trig::atan(x), std::atan(x), 4e-16 * std::fabs(std::atan(x))) << "atan " << x;
}

TEST(Trig, ZerosInfinitiesAndNanFollowTheLibrarysRules) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::signbit(trig::sin(-0.0f)));
  EXPECT_EQ(trig::cos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(trig::sin(inf)) && std::isnan(trig::cos(-inf)) && std::isnan(trig::sin(nan)));
  EXPECT_TRUE(std::isnan(trig::asin(1.5f)) && std::isnan(trig::acos(-1.0001f)) && std::isnan(trig::atan2(nan, 1)));
  struct Case {
    float y, x;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{-0.0f, 1.0f}, Case{0.0f, -1.0f}, Case{-0.0f, -1.0f}, Case{0.0f, -0.0f},
                       Case{-0.0f, -0.0f}, Case{1.0f, 0.0f}, Case{-1.0f, -0.0f}, Case{inf, 1.0f}, Case{1.0f, -inf},
                       Case{-1.0f, inf}, Case{inf, -inf}, Case{-inf, inf}}) {
    const float ours = trig::atan2(c.y, c.x), theirs = std::atan2(c.y, c.x);
    EXPECT_EQ(ours, theirs) << c.y << ", " << c.x;
    EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << c.y << ", " << c.x;
  }
  EXPECT_EQ(trig::asin(1.0f), std::asin(1.0f));
  EXPECT_EQ(trig::acos(-1.0f), std::acos(-1.0f));
  EXPECT_EQ(trig::acos(1.0f), 0.0f);
}

TEST(Trig, GivesPinnedBits) {
  // Any build of this code gives these bits, whatever its C library (the browser build gives
  // them too: the state-hash replay under Node compares whole runs).
  EXPECT_EQ(std::bit_cast<std::uint32_t>(trig::sin(1.0f)), 0x3f576aa4u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(trig::cos(100.0f)), 0x3f5cc0eeu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(trig::atan2(-3.0f, -4.0f)), 0xc01fe0bbu);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(trig::sin(1234.5678)), 0x3fb3fa00084ee3ddu);
}

}  // namespace
}  // namespace sr
