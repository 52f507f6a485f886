// The UI frame: what a backend is handed to draw, in draw order, in screen pixels, and only
// what is shown; world texts keep their place in the world.
#include "tests/engine/ui/ui_test_support.h"

#include "engine/ui/world_text.h"

#include <cmath>

namespace sr::test {
namespace {

class UiFrameTest : public UiTest {};

TEST_F(UiFrameTest, ListsShownImagesAndTextsInDrawOrderScaledToTheScreen) {
  assets.write("scenes/hud.json", R"({"objects": [
    {"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "Fade", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "GemBox", "components": [
        {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-20, 20],
         "size": [300, 100]},
        {"type": "Image", "sprite": "gemBox"}, {"type": "Text", "text": "12", "fontSizePixels": 60}],
       "children": [{"name": "Icon", "components": [{"type": "UiRect", "size": [80, 80]}, {"type": "Image", "sprite": "gem"}]}]},
      {"name": "FailedPanel", "active": false, "components": [{"type": "UiRect"}, {"type": "Image"}]},
      {"name": "Level", "components": [{"type": "UiRect", "size": [400, 80]}, {"type": "Text", "text": "Level 3"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
  engine->screen().setSize(540, 960);  // half the reference: every pixel size halves
  find("Hud/Level")->get<Text>()->setEnabled(false);
  frames(1);

  const UiFrame& ui = engine->ui().lastFrame();
  struct Want {
    UiDrawKind kind;
    const char* content;  // sprite or text
    ScreenRect rect;
  };
  const Want want[] = {
      {UiDrawKind::Image, "gemBox", {380, 10, 530, 60}},  // the lower canvas first
      {UiDrawKind::Text, "12", {380, 10, 530, 60}},       // on the same object, after its image
      {UiDrawKind::Image, "gem", {435, 15, 475, 55}},     // a child after its parent
      {UiDrawKind::Image, "", {0, 0, 540, 960}},          // the overlay canvas on top of all
  };
  ASSERT_EQ(ui.items.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const UiDrawItem& item = ui.items[i];
    EXPECT_EQ(item.kind, want[i].kind) << i;
    EXPECT_EQ(item.kind == UiDrawKind::Image ? item.sprite : item.text, want[i].content) << i;
    EXPECT_EQ(item.rect, want[i].rect) << i;
  }
  EXPECT_FLOAT_EQ(ui.items[1].lineHeightPixels, 30);
  EXPECT_EQ(ui.items[3].color, (Color{0, 0, 0, 0.5f}));
  // The null backend was handed the same list in the presentation stage.
  auto* backend = dynamic_cast<NullRenderBackend*>(&engine->render().backend());
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->lastUiItemCount(), std::size(want));
}

TEST_F(UiFrameTest, WorldTextsKeepTheirPlaceInTheWorldAndAreProjectedByTheMainCamera) {
  // The camera at the origin looks along +z with a vertical field of view of 60 degrees:
  // at a depth of 10 m the 1920-pixel-tall screen spans 2 × tan(30°) × 10 = 11.547 m.
  assets.write("scenes/tower.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfViewDegrees": 60}]},
    {"name": "Block", "position": [0, 2, 80], "scale": [2, 2, 2], "components": [
      {"type": "WorldText", "text": "X 1.2", "fontSizeMeters": 0.75, "alignment": "Bottom"}]},
    {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "WorldText", "text": "Gone"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "WorldText", "text": "High score"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/tower.json"));
  frames(1);
  find("Block")->setPosition({0, 0, 10});  // the latest placement is drawn
  frames(1);
  const UiFrame& ui = engine->ui().lastFrame();
  ASSERT_EQ(ui.worldTexts.size(), 2u);
  const WorldTextItem& t = ui.worldTexts[0];
  EXPECT_EQ(t.text, "X 1.2");
  EXPECT_EQ(t.position, (Vec3{0, 0, 10}));
  EXPECT_EQ(t.scale, (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(t.lineHeightMeters, 0.75f);
  EXPECT_EQ(t.alignment, TextAlignment::Bottom);
  EXPECT_NEAR(t.screenPosition.x, 540, 1e-3f);  // on the camera's axis: the screen's centre
  EXPECT_NEAR(t.screenPosition.y, 960, 1e-3f);
  EXPECT_NEAR(t.screenPosition.z, 10, 1e-4f);
  const float pixelsPerMetre = 1920 / (2 * std::tan(30 * 3.14159265f / 180) * 10);
  EXPECT_NEAR(t.lineHeightPixels, 0.75f * 2 * pixelsPerMetre, 0.01f);
  // Behind the camera: a negative depth and no height, so a backend skips it.
  EXPECT_LT(ui.worldTexts[1].screenPosition.z, 0);
  EXPECT_EQ(ui.worldTexts[1].lineHeightPixels, 0);

  find("Hidden")->setActive(true);
  frames(1);
  EXPECT_EQ(engine->ui().lastFrame().worldTexts.size(), 3u);
}

}  // namespace
}  // namespace sr::test
