// Colour gradients: a blend between the keys around a point, the end keys held beyond them,
// and the keys read one by one as a palette.
#include "engine/render/color_gradient.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

TEST(ColorGradient, BlendsBetweenItsKeysAndHoldsTheEnds) {
  ColorGradient g;
  g.keys = {{{0, 0, 0, 1}, 0.25f}, {{1, 0.5f, 0, 0}, 0.75f}, {{1, 1, 1, 1}, 0.75f}};
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {{-1, {0, 0, 0, 1}},         {0, {0, 0, 0, 1}},  {0.25f, {0, 0, 0, 1}},
                        {0.5f, {0.5f, 0.25f, 0, 0.5f}}, {0.75f, {1, 0.5f, 0, 0}}, {1, {1, 1, 1, 1}},
                        {2, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    const Color got = g.evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.t;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.t;
  }
  EXPECT_EQ(g.keyCount(), 3);
  EXPECT_EQ(g.keyColor(1), (Color{1, 0.5f, 0, 0}));
  EXPECT_EQ(ColorGradient{}.evaluate(0.5f), Color::white());
}

}  // namespace
}  // namespace sr::test
