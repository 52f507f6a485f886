// Window points and normalised touches to the engine's screen pixels, on a plain and on a
// high-DPI window: a pointer must land where the person sees it.
#include "platform/desktop/input/pointer_mapping.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

TEST(PointerMappingTest, WindowPointsToScreenPixels) {
  struct Case {
    WindowSize window, drawable;
    Vec2 point, expected;
  };
  const Case cases[] = {
      {{540, 960}, {540, 960}, {270, 480}, {270, 480}},      // same count of points and pixels
      {{540, 960}, {1080, 1920}, {270, 480}, {540, 960}},    // high-DPI: two pixels a point
      {{540, 960}, {1080, 1920}, {539, 959}, {1078, 1918}},
      {{400, 300}, {400, 300}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {10, 10}, {0, 0}},                    // a window minimised to nothing
  };
  for (const Case& c : cases) {
    Vec2 got = windowPointToScreen(c.point, c.window, c.drawable);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
  }
}

TEST(PointerMappingTest, TouchesToScreenPixels) {
  Vec2 centre = touchToScreen({0.5f, 0.5f}, {1080, 1920});
  EXPECT_FLOAT_EQ(centre.x, 540);
  EXPECT_FLOAT_EQ(centre.y, 960);
  Vec2 offEdge = touchToScreen({1.1f, -0.1f}, {1000, 2000});
  EXPECT_FLOAT_EQ(offEdge.x, 1100) << "a finger dragged off the edge keeps moving";
  EXPECT_FLOAT_EQ(offEdge.y, -200);
}

}  // namespace
}  // namespace sr::test
