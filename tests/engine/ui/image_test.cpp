// Images: the fill amount never leaves 0..1, whether code or a scene file sets it, and a
// filled image shows the strip its method and direction give.
#include "tests/engine/ui/ui_test_support.h"

#include <cmath>
#include <limits>

namespace sr::test {
namespace {

TEST(ImageFill, AmountIsKeptWithinZeroAndOne) {
  struct Case {
    float set, read;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // NaN needs a rule of its own: it compares false with everything, so a clamp built on plain
  // comparisons can let it through. Here it has to read back as 0. The infinities clamp like other
  // numbers.
  const Case cases[] = {{-0.5f, 0}, {0, 0},   {0.25f, 0.25f}, {1, 1}, {1.0001f, 1},
                        {7, 1},     {inf, 1}, {-inf, 0},      {std::nanf(""), 0}};
  Image image;
  for (const Case& c : cases) {
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.read) << "set " << c.set;
  }
}

TEST(ImageFill, VisibleStripFollowsMethodAndDirection) {
  struct Case {
    const char* name;
    ImageType type;
    FillMethod method;
    bool reversed;
    ScreenRect visible;
  };
  // The rectangles give left, top, right and bottom. With a fill of 0.25 a horizontal strip is 400
  // * 0.25 = 100 wide, so 100..200 from the left or 400..500 from the right. A vertical one is 25
  // tall, and as y grows downwards, the bottom strip is 275..300.
  const ScreenRect full{100, 200, 500, 300};  // 400 wide, 100 tall; y down
  const Case cases[] = {
      {"SimpleIgnoresTheFill", ImageType::Simple, FillMethod::Horizontal, false, full},
      {"FromTheLeft", ImageType::Filled, FillMethod::Horizontal, false, {100, 200, 200, 300}},
      {"FromTheRight", ImageType::Filled, FillMethod::Horizontal, true, {400, 200, 500, 300}},
      {"FromTheBottom", ImageType::Filled, FillMethod::Vertical, false, {100, 275, 500, 300}},
      {"FromTheTop", ImageType::Filled, FillMethod::Vertical, true, {100, 200, 500, 225}},
      {"RadialIsCutByTheRenderer", ImageType::Filled, FillMethod::Radial, false, full},
  };
  for (const Case& c : cases) {
    Image image;
    image.imageType = c.type;
    image.fillMethod = c.method;
    image.fillReversed = c.reversed;
    image.setFillAmount(0.25f);
    EXPECT_EQ(image.visibleRect(full), c.visible) << c.name;
  }
}

class ImageInScene : public UiTest {};

TEST_F(ImageInScene, AFillAmountOutOfRangeInTheFileIsClampedAndDrawnSo) {
  assets.write("scenes/bars.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gauge", "components": [{"type": "UiRect", "size": [1000, 40]},
        {"type": "Image", "sprite": "bar", "color": [1, 0, 0, 1], "imageType": "Filled", "fillAmount": 1.5}]},
      {"name": "Health", "components": [{"type": "UiRect", "size": [1000, 40]},
        {"type": "Image", "imageType": "Filled", "fillAmount": -2}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/bars.json"));
  // The file's 1.5 and -2 have to be clamped on loading, before any code sets an amount.
  EXPECT_EQ(find("Canvas/Gauge")->get<Image>()->fillAmount(), 1);
  EXPECT_EQ(find("Canvas/Health")->get<Image>()->fillAmount(), 0);

  find("Canvas/Gauge")->get<Image>()->setFillAmount(0.4f);
  // lastFrame shows what the latest frame drew, so the new amount has to be set before this frame
  // runs.
  frames(1);
  const UiFrame& ui = engine->ui().lastFrame();
  ASSERT_EQ(ui.items.size(), 2u);
  const UiDrawItem& gauge = ui.items[0];
  EXPECT_EQ(gauge.sprite, "bar");
  EXPECT_EQ(gauge.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(gauge.rect, (ScreenRect{40, 940, 1040, 980}));
  // 0.4 of the 1000 width is 400, so the strip ends at 40 + 400 = 440. The file names no fill
  // method or direction, so this also pins the default: horizontal, from the left.
  EXPECT_EQ(gauge.visibleRect, (ScreenRect{40, 940, 440, 980}));
  EXPECT_FLOAT_EQ(gauge.fillAmount, 0.4f);
  // An empty bar stays in the draw list with a strip of no width, which is why two items are
  // expected above.
  EXPECT_EQ(ui.items[1].visibleRect.width(), 0);
}

}  // namespace
}  // namespace sr::test
