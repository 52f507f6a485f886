// Window points and normalised touches to the engine's screen pixels, on a plain and on a
// high-DPI window, and on through the UI's canvas (scaled from its 1080 x 1920 reference)
// to the button drawn there: a pointer must land where the person sees it.
#include "engine/ui/button.h"
#include "platform/desktop/input/pointer_mapping.h"
#include "tests/support/engine_fixture.h"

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

// A button 300 x 300 reference pixels, anchored 100 above the bottom centre of the canvas:
// on the reference screen it covers x 390..690, y 1520..1820.
const char* const bottomButton = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Sign", "components": [
    {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "position": [0, -100],
     "size": [300, 300]},
    {"type": "Button", "operation": "Nothing"}]}]}]})";

TEST_F(EngineTest, WindowPointsReachTheCanvasButtonAtEveryWindowSize) {
  assets.write("scenes/ui.json", bottomButton);
  ASSERT_TRUE(engine->scenes().loadFile("scenes/ui.json"));
  struct Case {
    const char* name;
    WindowSize window, drawable;
    Vec2 insideTopLeft, insideBottomRight, below, left;  // window points
  };
  const Case cases[] = {
      // Half the reference: the canvas scale is 0.5, the button at x 195..345, y 760..910.
      {"540x960", {540, 960}, {540, 960}, {196, 761}, {344, 909}, {270, 912}, {193, 800}},
      // The same window on a high-DPI screen: twice the pixels, the same points.
      {"540x960 high-DPI", {540, 960}, {1080, 1920}, {196, 761}, {344, 909}, {270, 912}, {193, 800}},
      // Wider than the reference shape, matched on width (scale 0.75): the canvas is
      // 1280 reference pixels tall, the button at x 292.5..517.5, y 660..885.
      {"810x960", {810, 960}, {810, 960}, {294, 661}, {516, 884}, {405, 887}, {290, 700}},
  };
  for (const Case& c : cases) {
    engine->screen().setSize(static_cast<float>(c.drawable.width), static_cast<float>(c.drawable.height));
    auto buttonAt = [&](Vec2 point) { return engine->ui().buttonAt(windowPointToScreen(point, c.window, c.drawable)); };
    Button* sign = find("Canvas/Sign")->get<Button>();
    EXPECT_EQ(buttonAt(c.insideTopLeft), sign) << c.name;
    EXPECT_EQ(buttonAt(c.insideBottomRight), sign) << c.name;
    EXPECT_EQ(buttonAt(c.below), nullptr) << c.name;
    EXPECT_EQ(buttonAt(c.left), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace sr::test
