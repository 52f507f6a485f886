// Screen flash: the full-screen image is hidden until a flash, shows the flash's colour at
// once, fades out linearly over the flash's length and is hidden again after it; a flash
// during a flash starts afresh, and a flash of no length does nothing.
#include "engine/ui/screen_flash.h"
#include "engine/ui/ui_system.h"

#include "tests/support/engine_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

class ScreenFlashTest : public EngineTest {
 protected:
  ScreenFlashTest() {
    assets.write("scenes/hud.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Effects", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "ScreenFlash", "image": "Canvas/Effects/Flash"}], "children": [
        {"name": "Flash", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          {"type": "Image", "color": [0, 0, 1, 1]}]}]}]}]})");
    EXPECT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
    frames(1);
    flash = find("Canvas/Effects")->get<ScreenFlash>();
  }
  bool drawn() {
    for (const UiDrawItem& item : engine->ui().gatherFrame().items)
      if (item.kind == UiDrawKind::Image && item.color.a > 0) return true;
    return false;
  }
  const Image& image() { return *find("Canvas/Effects/Flash")->get<Image>(); }

  ScreenFlash* flash = nullptr;
};

TEST_F(ScreenFlashTest, HiddenUntilAFlashWhichFadesOverItsLengthThenHidesAgain) {
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(find("Canvas/Effects/Flash")->activeSelf()) << "hidden before any flash";
  EXPECT_FALSE(drawn());

  flash->flash({1, 0.9f, 0.6f, 0.8f}, 0.5f);
  EXPECT_TRUE(find("Canvas/Effects/Flash")->activeSelf());
  EXPECT_FLOAT_EQ(image().color.a, 0.8f) << "at full strength at once";
  EXPECT_FLOAT_EQ(image().color.g, 0.9f) << "in the flash's colour, not the image's own";
  struct Step {
    int frames;
    float alpha;
  };
  for (const Step s : {Step{15, 0.4f}, Step{9, 0.16f}}) {
    frames(s.frames);
    EXPECT_NEAR(image().color.a, s.alpha, 0.02f);
    EXPECT_TRUE(drawn());
  }
  frames(7);
  EXPECT_FALSE(find("Canvas/Effects/Flash")->activeSelf()) << "hidden once faded";
  EXPECT_FALSE(flash->flashing());
  EXPECT_FALSE(drawn());

  // A second flash during a first starts from full again and runs its own length.
  flash->flash({1, 1, 1, 1}, 1.0f);
  frames(30);
  flash->flash({1, 1, 1, 1}, 1.0f);
  EXPECT_FLOAT_EQ(image().color.a, 1.0f);
  frames(45);
  EXPECT_NEAR(image().color.a, 0.25f, 0.02f);
  EXPECT_TRUE(flash->flashing());
  frames(16);
  EXPECT_FALSE(flash->flashing());

  for (const float bad : {0.0f, -1.0f, NAN}) flash->flash({1, 1, 1, 1}, bad);
  EXPECT_FALSE(find("Canvas/Effects/Flash")->activeSelf()) << "a flash of no length does nothing";
}

}  // namespace
}  // namespace sr::test
