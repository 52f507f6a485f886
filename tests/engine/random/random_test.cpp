// The seedable random source: reproducible draws, ranges that keep their bounds, and shapes
// that are uniform.
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

namespace sr {
namespace {

constexpr int sampleCount = 10000;

TEST(Random, ASeedReproducesEveryDraw) {
  Random a(42), b(42), other(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int drawn = a.range(0, 1000);
    EXPECT_EQ(drawn, b.range(0, 1000));
    EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
    EXPECT_EQ(a.onUnitSphere(), b.onUnitSphere());
    differs = differs || drawn != other.range(0, 1000);
  }
  EXPECT_TRUE(differs) << "seeds 42 and 43 drew the same sequence";

  a.reseed(7);
  Random fresh(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.value(), fresh.value());
}

TEST(Random, DrawsArePinnedForReplays) {
  // A run recorded on one platform replays on another only if these never change. A change
  // of generator, seeding or mapping breaks every recorded replay: change them on purpose.
  Random random(2024);
  const std::array<int, 5> expectedInts = {55792, 782103, 72054, 159715, 773650};
  for (int expected : expectedInts) EXPECT_EQ(random.range(0, 1000000), expected);
  EXPECT_EQ(random.value(), 0x1.f57f82p-3f);
  EXPECT_EQ(random.range(-5.0f, 5.0f), -0x1.0e801ep+0f);
  EXPECT_EQ(random.insideUnitCircle(), Vec2(-0x1.f1a62ep-2f, 0x1.d12f6p-4f));
  EXPECT_EQ(random.onUnitSphere(), Vec3(-0x1.b26c54p-2f, 0x1.bc44d6p-1f, 0x1.093dd8p-2f));
}

TEST(Random, IntegerRangesExcludeTheirUpperBound) {
  struct Case {
    int min, max;
    int lowest, highest;  // expected extremes over many draws
  };
  const Case cases[] = {
      {0, 1, 0, 0},    // one value
      {-3, 3, -3, 2},  // both ends reached, the upper one never
      {5, 5, 5, 5},    // empty: returns min
      {7, 3, 7, 7},    // reversed: empty too
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
      {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
  };
  Random random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 0; i < 1000; ++i) {
      const int drawn = random.range(c.min, c.max);
      lowest = std::min(lowest, drawn);
      highest = std::max(highest, drawn);
    }
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(highest, c.highest);
  }
  // The widest range must not overflow while computing its span.
  for (int i = 0; i < 1000; ++i) {
    const int drawn = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(drawn, INT_MAX);
  }
}

TEST(Random, IntegerRangesAreUnbiased) {
  Random random(3);
  std::array<int, 10> counts{};
  for (int i = 0; i < 10 * sampleCount; ++i)
    ++counts[static_cast<std::size_t>(random.range(0, 10))];
  for (int count : counts) EXPECT_NEAR(count, sampleCount, sampleCount / 20);

  // A span of 1.5 * 2^30 is where a modulo of 32 random bits would show: its lowest two
  // thirds would come up 75% of the time instead of 67%.
  constexpr int span = 3 << 29;
  int low = 0;
  for (int i = 0; i < sampleCount; ++i) low += random.range(0, span) < span / 3 * 2 ? 1 : 0;
  EXPECT_NEAR(low, sampleCount * 2 / 3, sampleCount / 50);
}

TEST(Random, FloatRangesStayWithinBothEnds) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {
      {0.0f, 1.0f},        {-2.0f, -1.0f}, {0.1f, 0.3f},
      {1e6f, 1e6f + 1.0f}, {5.0f, 5.0f},  // a single value
      {3.0f, 1.0f},                       // reversed: still between the two
      {-FLT_MAX, FLT_MAX},                // no overflow of max - min
  };
  Random random(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    double sum = 0;
    for (int i = 0; i < sampleCount; ++i) {
      const float drawn = random.range(c.min, c.max);
      ASSERT_GE(drawn, lo);
      ASSERT_LE(drawn, hi);
      sum += static_cast<double>(drawn);
    }
    const double middle = static_cast<double>(lo) / 2 + static_cast<double>(hi) / 2;
    EXPECT_NEAR(sum / sampleCount, middle,
                0.02 * (static_cast<double>(hi) - static_cast<double>(lo)));
  }
  for (int i = 0; i < sampleCount; ++i) {
    const float unit = random.value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random random(11);
  double sumX = 0, sumY = 0;
  int innerCount = 0;  // inside radius 1/2: a quarter of the area
  for (int i = 0; i < sampleCount; ++i) {
    const Vec2 point = random.insideUnitCircle();
    ASSERT_LE(point.length(), 1.0f);
    sumX += static_cast<double>(point.x);
    sumY += static_cast<double>(point.y);
    innerCount += point.length() < 0.5f ? 1 : 0;
  }
  EXPECT_NEAR(sumX / sampleCount, 0.0, 0.02);
  EXPECT_NEAR(sumY / sampleCount, 0.0, 0.02);
  // A radius drawn uniformly, a common mistake, would put half of the points there.
  EXPECT_NEAR(innerCount, sampleCount / 4, sampleCount / 50);
}

TEST(Random, OnUnitSphereIsUniformOverTheSurface) {
  Random random(13);
  Vec3 sum;
  std::array<int, 4> heightCounts{};  // z in quarters of [-1, 1]
  for (int i = 0; i < sampleCount; ++i) {
    const Vec3 point = random.onUnitSphere();
    ASSERT_NEAR(point.length(), 1.0f, 1e-5f);
    sum += point;
    const int quarter = std::min(3, static_cast<int>((point.z + 1.0f) * 2.0f));
    ++heightCounts[static_cast<std::size_t>(quarter)];
  }
  EXPECT_NEAR(sum.x / sampleCount, 0.0f, 0.02f);
  EXPECT_NEAR(sum.y / sampleCount, 0.0f, 0.02f);
  EXPECT_NEAR(sum.z / sampleCount, 0.0f, 0.02f);
  // On a uniform sphere the height is uniform; uniform angles would crowd the poles.
  for (int count : heightCounts) EXPECT_NEAR(count, sampleCount / 4, sampleCount / 40);
}

}  // namespace
}  // namespace sr
