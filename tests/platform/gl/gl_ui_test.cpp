// The UI drawn by the GL backend over a scene, probed at a few pixels: a filled bar stops
// at its fill amount, a radial fill shows only its sector, a sprite's texels appear, a text
// leaves glyph pixels in its box (and none once emptied), and a world text shows where its
// object stands in front of the camera.
#include "engine/render/texture_recipe.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/gl/render/gl_render_backend.h"
#include "tests/platform/gl/gl_test_context.h"

namespace sr::test {
namespace {

constexpr int Width = 180, Height = 320;  // a sixth of the 1080 x 1920 canvas

// Canvas units: the screen pixel times 6.
const char* const hud = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -5], "components": [
    {"type": "Camera", "backgroundColor": "#000000"}]},
  {"name": "Label", "position": [0, -1.2, 0], "components": [
    {"type": "WorldText", "text": "MMM", "fontSizeMeters": 0.8, "color": "#ffffff"}]},
  {"name": "Screen", "active": false, "position": [0, -1.2, -2], "scale": [3, 1.5, 0.1], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "materials/red.json"}]},
  {"name": "Veil", "active": false, "position": [0, -1.2, -2], "scale": [3, 1.5, 0.1], "components": [
    {"type": "MeshRenderer", "mesh": "box", "material": "materials/red_veil.json"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [0, 0],
       "size": [1080, 120]},
      {"type": "Image", "color": "#ff0000", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]},
    {"name": "Dial", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [0, 240],
       "size": [480, 480]},
      {"type": "Image", "color": "#00ff00", "imageType": "Filled", "fillMethod": "Radial", "fillAmount": 0.25}]},
    {"name": "Tile", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [600, 240],
       "size": [480, 480]},
      {"type": "Image", "sprite": "halves", "color": "#ffffff"}]},
    {"name": "Title", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [0, 780],
       "size": [1080, 300]},
      {"type": "Text", "text": "WWW", "fontSizePixels": 240, "color": "#ffffff"}]}]}]})";

class GlUiTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (!gl) return;
    // A sprite whose first row is blue and second row yellow: the bottom half of the tile
    // shows the first row.
    TextureRecipe halves;
    halves.pattern = TexturePattern::Stripes;
    halves.width = halves.height = 2;
    halves.colors = {{0, 0, 1, 1}, {1, 1, 0, 1}};
    halves.alongY = true;
    halves.filter = TextureFilter::Nearest;
    ASSERT_TRUE(engine->render().textures().add("halves", halves, nullptr));
    assets.write("materials/red.json", R"({"color": "#ff0000", "unlit": true})");
    // Nine tenths opaque, as the haze wall at the end of the track.
    assets.write("materials/red_veil.json", R"({"color": "#ff0000e6", "unlit": true, "transparent": true})");
    assets.write("scenes/hud.json", hud);
    ASSERT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
  }

  PixelImage drawFrame() {
    std::string error;
    std::optional<OffscreenTarget> target = OffscreenTarget::make(Width, Height, &error);
    EXPECT_TRUE(target) << error;
    if (!target) return {};
    target->bind();
    GlRenderBackend backend(*gl->renderer, *gl->atlas, engine->render().textures(), engine->log());
    engine->render().setBackend(&backend);
    engine->screen().setSize(Width, Height);
    frames(1);
    engine->render().setBackend(nullptr);
    PixelImage image = readFramebufferPixels(Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
  }

  // Pixels in [x0, x1) x [y0, y1) brighter than 128 in every channel of `mask`.
  static int count(const PixelImage& image, int x0, int y0, int x1, int y1, bool r, bool g, bool b) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = image.at(x, y);
        if ((!r || p[0] > 128) && (!g || p[1] > 128) && (!b || p[2] > 128)) ++n;
      }
    return n;
  }
};

TEST_F(GlUiTest, FilledImagesStopAtTheirFillAndASpriteShowsItsTexels) {
  PixelImage image = drawFrame();
  // The bar: 0..180 x 0..20 on screen, filled to a quarter (x < 45).
  EXPECT_EQ(count(image, 2, 5, 43, 15, true, false, false), 41 * 10) << "red up to the fill";
  EXPECT_EQ(count(image, 47, 5, 178, 15, true, false, false), 0) << "nothing past it";
  // The dial: 0..80 x 40..120, a quarter clockwise from twelve o'clock: the top right.
  EXPECT_GT(count(image, 45, 45, 75, 75, false, true, false), 800);
  EXPECT_EQ(count(image, 5, 45, 35, 75, false, true, false), 0) << "top left is not in the sector";
  EXPECT_EQ(count(image, 45, 85, 75, 115, false, true, false), 0) << "nor is bottom right";
  // The tile: 100..180 x 40..120; the sprite's first row at the bottom.
  const std::uint8_t* top = image.at(140, 55);
  const std::uint8_t* bottom = image.at(140, 105);
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 60) << "yellow above";
  EXPECT_GT(bottom[2], 200);
  EXPECT_LT(bottom[0], 60) << "blue below";

  // Emptied and then refilled, the bar follows at the next frame.
  Image* bar = find("Canvas/Bar")->get<Image>();
  bar->setFillAmount(0);
  EXPECT_EQ(count(drawFrame(), 0, 0, 180, 20, true, false, false), 0);
  bar->setFillAmount(1);
  EXPECT_EQ(count(drawFrame(), 0, 0, 180, 20, true, false, false), 180 * 20);
}

TEST_F(GlUiTest, TextsLeaveGlyphsInTheirBoxAndWorldTextsWhereTheirObjectIs) {
  // The title: 0..180 x 130..180 on screen; "WWW" 40 pixels tall, centred.
  const int glyphs = count(drawFrame(), 0, 130, 180, 180, true, true, true);
  EXPECT_GT(glyphs, 300);
  // The world label: 1.2 m below the camera's axis at 5 m, under the screen's middle.
  const int label = count(drawFrame(), 30, 180, 150, 290, true, true, true);
  EXPECT_GT(label, 100);

  find("Canvas/Title")->get<Text>()->text.clear();
  find("Label")->setActive(false);
  PixelImage without = drawFrame();
  EXPECT_EQ(count(without, 0, 130, 180, 180, true, true, true), 0);
  EXPECT_EQ(count(without, 30, 180, 150, 290, true, true, true), 0);
}

// A world text is part of the scene: a solid object nearer the camera hides it and a
// translucent one tints it, as either would a mesh; what stands behind it stays behind.
TEST_F(GlUiTest, AWorldTextIsHiddenOrTintedByWhatStandsInFrontOfItOnly) {
  struct Case {
    const char* object;  // a red box across the label's view: solid or nine tenths opaque
    float z;             // the camera is at -5, the label at 0
    bool labelShows;     // white label pixels, untinted
  };
  const Case cases[] = {{"Screen", -2, false}, {"Screen", 1, true}, {"Veil", -2, false}, {"Veil", 1, true}};
  for (const Case& c : cases) {
    Object* box = find(c.object);
    box->setLocalPosition({0, -1.2f, c.z});
    box->setActive(true);
    const PixelImage image = drawFrame();
    box->setActive(false);
    const std::string where = std::string(c.object) + (c.z < 0 ? " in front of the label" : " behind the label");
    EXPECT_GT(count(image, 30, 180, 150, 290, true, false, false), 1000) << where << ": the box is drawn";
    const int label = count(image, 30, 180, 150, 290, true, true, true);
    if (c.labelShows) EXPECT_GT(label, 100) << where;
    else EXPECT_EQ(label, 0) << where;
  }
}

}  // namespace
}  // namespace sr::test
