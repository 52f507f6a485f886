// The GL renderer on a small scene drawn off-screen and probed at a few pixels: the sky is
// the camera's background, a red cube shows where the camera looks, fog turns it to the fog
// colour, a transparent pane blends over it, and 1,000 equal objects cost one instanced draw.
// Colours are checked by their dominant channel, not to the bit: no golden images.
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"
#include "engine/render/texture_recipe.h"
#include "platform/gl/render/gl_render_backend.h"
#include "tests/platform/gl/gl_test_context.h"

namespace sr::test {
namespace {

constexpr int Width = 180, Height = 320;
const Color Sky{0.2f, 0.4f, 0.8f, 1};

struct Rgb {
  int r, g, b;
};

Rgb pixel(const PixelImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2]};
}

class GlSceneTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (!gl) return;
    Object& eye = world().create("Main Camera");
    eye.setLocalPosition({0, 0, -5});
    camera = &eye.add<Camera>();
    camera->backgroundColor = Sky;
    camera->farDistance = 100;
  }

  // A renderer of `mesh` in `material` at `position`.
  MeshRenderer& place(const std::string& name, const char* mesh, const MaterialRef& material, Vec3 position,
                      Vec3 scale = Vec3::one()) {
    Object& o = world().create(name);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    auto& r = o.add<MeshRenderer>();
    r.setMesh(engine->render().meshes().get(mesh, nullptr));
    r.setSharedMaterial(material);
    return r;
  }
  MaterialRef material(const std::string& name, Color color) {
    return engine->render().materials().create(name, color, nullptr);
  }

  // Runs one frame into an off-screen target and reads it back.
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
    stats = backend.lastFrameStats();
    PixelImage image = readFramebufferPixels(Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
  }

  Camera* camera = nullptr;  // at (0, 0, -5), looking along +z at the origin
  FrameStats stats;
};

TEST_F(GlSceneTest, SkyIsTheBackgroundAndTheCubeIsWhereTheCameraLooks) {
  place("Cube", "box", material("red", {1, 0, 0, 1}), {0, 0, 0});
  PixelImage image = drawFrame();
  Rgb sky = pixel(image, 2, 2);
  EXPECT_NEAR(sky.r, 51, 2);
  EXPECT_NEAR(sky.g, 102, 2);
  EXPECT_NEAR(sky.b, 204, 2);
  Rgb cube = pixel(image, Width / 2, Height / 2);
  EXPECT_GT(cube.r, 120) << "the lit red face";
  EXPECT_LT(cube.g, 30);
  EXPECT_LT(cube.b, 30);
  EXPECT_EQ(stats.drawCallCount, 1);
  EXPECT_EQ(stats.triangleCount, 12);

  // Turned away, the camera sees only sky.
  camera->object().setLocalRotation(Quat::angleAxis(180, Vec3::up()));
  Rgb behind = pixel(drawFrame(), Width / 2, Height / 2);
  EXPECT_NEAR(behind.b, 204, 2);
}

TEST_F(GlSceneTest, TheLightShadesFacesAndAnUnlitMaterialIgnoresIt) {
  Object& sun = world().create("Environment");
  auto& env = sun.add<SceneEnvironment>();
  env.fogEnabled = false;
  env.ambientColor = {0.2f, 0.2f, 0.2f, 1};
  env.lightColor = {0.8f, 0.8f, 0.8f, 1};
  env.lightDirection = {0, 0, 1};  // straight along the view: the facing side is fully lit
  place("Cube", "box", material("white", Color::white()), {0, 0, 0});
  EXPECT_GT(pixel(drawFrame(), Width / 2, Height / 2).g, 240);

  env.lightDirection = {0, 0, -1};  // from behind the cube: only ambient on the facing side
  Rgb back = pixel(drawFrame(), Width / 2, Height / 2);
  EXPECT_NEAR(back.g, 51, 4);

  engine->render().materials().get("white", nullptr)->unlit = true;
  EXPECT_GT(pixel(drawFrame(), Width / 2, Height / 2).g, 250) << "unlit: the colour as it is";
}

TEST_F(GlSceneTest, AStretchedGroundIsLitLikeASmallOne) {
  // A ground of 8 x 40 m: its normal, carried through the cofactor of the scale, is 320
  // long before it is made unit; at 16-bit precision its length overflowed and the ground
  // went dark.
  camera->object().setLocalPosition({0, 3, -5});
  camera->object().setLocalRotation(Quat::angleAxis(30, Vec3::right()));
  auto& env = world().create("Environment").add<SceneEnvironment>();
  env.fogEnabled = false;
  env.lightDirection = {0, -1, 0};
  env.ambientColor = {0.2f, 0.2f, 0.2f, 1};
  env.lightColor = {0.8f, 0.8f, 0.8f, 1};
  place("Ground", "plane", material("ground", Color::white()), {0, 0, 0}, {8, 1, 40});
  EXPECT_GT(pixel(drawFrame(), Width / 2, Height / 2).g, 245);
}

TEST_F(GlSceneTest, FogTurnsFarObjectsToTheFogColour) {
  auto& env = world().create("Environment").add<SceneEnvironment>();
  env.fogColor = {0, 1, 0, 1};
  env.fogStartDistance = 1;
  env.fogEndDistance = 2;  // the cube's face at 4.5 m is all fog
  place("Cube", "box", material("red", {1, 0, 0, 1}), {0, 0, 0});
  Rgb fogged = pixel(drawFrame(), Width / 2, Height / 2);
  EXPECT_LT(fogged.r, 10);
  EXPECT_GT(fogged.g, 245);

  env.fogEnabled = false;
  EXPECT_GT(pixel(drawFrame(), Width / 2, Height / 2).r, 120);
}

TEST_F(GlSceneTest, TransparentPaneBlendsOverWhatIsBehindIt) {
  place("Cube", "box", material("red", {1, 0, 0, 1}), {0, 0, 0});
  MaterialRef glass = material("glass", {0, 0, 1, 0.5f});
  glass->transparent = true;
  glass->unlit = true;
  // A flat box between the camera and the cube, drawn in the transparent pass even though
  // it comes first in the frame order.
  place("Pane", "box", glass, {0, 0, -2}, {3, 3, 0.05f});
  Rgb blended = pixel(drawFrame(), Width / 2, Height / 2);
  EXPECT_GT(blended.r, 50) << "the red cube shows through";
  EXPECT_GT(blended.b, 100) << "the blue pane tints it";
  EXPECT_EQ(stats.drawCallCount, 2);
}

// Each frame's instances reach both parts of its drawing, however the parts fall: a cube
// that moves between frames is drawn where it is now, with a transparent pane in the frame
// and without one.
TEST_F(GlSceneTest, AMovedCubeIsDrawnWhereItIsNowInTheNextFrame) {
  MeshRenderer& cube = place("Cube", "box", material("red", {1, 0, 0, 1}), {-1.2f, 0, 0}, {0.8f, 0.8f, 0.8f});
  MaterialRef glass = material("glass", {0, 0, 1, 0.3f});
  glass->transparent = true;
  glass->unlit = true;
  MeshRenderer& pane = place("Pane", "box", glass, {0, 1.8f, -2}, {0.5f, 0.5f, 0.05f});
  const int left = Width / 2 - 60, right = Width / 2 + 60, middle = Height / 2;
  for (bool withPane : {true, false}) {
    SCOPED_TRACE(withPane ? "with a transparent pane" : "opaque only");
    pane.object().setActive(withPane);
    cube.object().setLocalPosition({-1.2f, 0, 0});
    PixelImage before = drawFrame();
    EXPECT_GT(pixel(before, left, middle).r, 150);
    EXPECT_LT(pixel(before, right, middle).r, 100) << "sky where the cube is not yet";
    cube.object().setLocalPosition({1.2f, 0, 0});
    PixelImage after = drawFrame();
    EXPECT_LT(pixel(after, left, middle).r, 100) << "the cube left its old place";
    EXPECT_GT(pixel(after, right, middle).r, 150) << "and is drawn at its new one";
  }
}

TEST_F(GlSceneTest, ThousandEqualObjectsAreOneInstancedDraw) {
  MaterialRef gem = material("gem", {1, 1, 0, 1});
  for (int i = 0; i < 1000; ++i)
    place("Gem " + std::to_string(i), "box", gem, {static_cast<float>(i % 10) - 4.5f,
                                                   static_cast<float>(i / 10 % 10) - 4.5f,
                                                   static_cast<float>(i / 100) * 2 + 10},
          {0.3f, 0.3f, 0.3f});
  PixelImage image = drawFrame();
  EXPECT_EQ(stats.drawCallCount, 1);
  EXPECT_EQ(stats.triangleCount, 12 * 1000);
  int yellow = 0;
  for (int y = 0; y < Height; y += 4)
    for (int x = 0; x < Width; x += 4) {
      Rgb p = pixel(image, x, y);
      if (p.r > 100 && p.g > 100 && p.b < 60) ++yellow;
    }
  EXPECT_GT(yellow, 50) << "the instances are drawn, each at its own place";
}

TEST_F(GlSceneTest, AMaterialsTextureIsSampledAndTiled) {
  TextureRecipe halves;  // green on the left, blue on the right
  halves.pattern = TexturePattern::Stripes;
  halves.width = 2;
  halves.colors = {{0, 1, 0, 1}, {0, 0, 1, 1}};
  halves.filter = TextureFilter::Nearest;
  MaterialRef striped = material("striped", Color::white());
  striped->mainTexture = engine->render().textures().add("halves", halves, nullptr);
  striped->unlit = true;
  place("Board", "box", striped, {0, 0, 0}, {2, 2, 0.1f});
  // The board's face spans about 124 pixels across the middle; probe at 1/8 and 3/8 of it.
  const int face = static_cast<int>(2 / (4.95f * std::tan(30 * DegToRad)) * Height / 2);
  auto at = [&](const PixelImage& image, int eighth) { return pixel(image, Width / 2 - face / 2 + face * eighth / 8, Height / 2); };
  PixelImage once = drawFrame();
  EXPECT_GT(at(once, 1).g, 200);
  EXPECT_GT(at(once, 3).g, 200) << "the whole left half is the first stripe";
  EXPECT_GT(at(once, 5).b, 200);

  striped->tiling = {2, 1};
  PixelImage twice = drawFrame();
  EXPECT_GT(at(twice, 1).g, 200);
  EXPECT_GT(at(twice, 3).b, 200) << "tiled twice: the stripes repeat within each half";
  EXPECT_GT(at(twice, 5).g, 200);
}

TEST_F(GlSceneTest, ParticlesAreCameraFacingSpotsInFrontOfWhatIsBehind) {
  // One particle, 2 m across, standing still at the origin for the whole test.
  assets.write("effects/spot.json", R"({"durationSeconds": 1, "bursts": [{"timeSeconds": 0, "count": 1}],
      "lifetimeSeconds": 60, "speed": 0, "size": 2, "colorOverLife": [[0, "#ff00ff"], [1, "#ff00ff"]]})");
  assets.write("scenes/spot.json", R"({"objects": [{"name": "Spot", "components": [
      {"type": "ParticleEmitter", "effect": "effects/spot.json"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/spot.json")) << engine->log().captured().back();
  camera = &world().create("Main Camera").add<Camera>();  // the scene load replaced the first
  camera->object().setLocalPosition({0, 0, -5});
  camera->backgroundColor = Sky;
  // Turned about its own axis, the camera still sees a round spot, not a tilted card.
  camera->object().setLocalRotation(Quat::angleAxis(40, Vec3::forward()));
  place("Wall", "box", material("grey", {0.5f, 0.5f, 0.5f, 1}), {0, 0, 3}, {20, 20, 1});
  PixelImage image = drawFrame();
  Rgb centre = pixel(image, Width / 2, Height / 2);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  EXPECT_GT(centre.b, 200);
  // 2 m at 5 m with a 60 degree view 320 pixels tall: about 55 pixels across; its rim fades.
  const int radius = static_cast<int>(1.0f / (5 * std::tan(30 * DegToRad)) * Height / 2);
  Rgb outside = pixel(image, Width / 2 + radius + 4, Height / 2);
  EXPECT_LT(outside.b, 160) << "the wall, not the spot";
  Rgb nearDiagonal = pixel(image, Width / 2 + radius * 4 / 10, Height / 2 + radius * 4 / 10);
  EXPECT_GT(nearDiagonal.b, 200);
  Rgb quadCorner = pixel(image, Width / 2 + radius * 3 / 4, Height / 2 + radius * 3 / 4);
  EXPECT_LT(quadCorner.b, 160) << "round: the corner of the particle's square shows the wall";
  EXPECT_EQ(stats.drawCallCount, 2) << "the wall and the particle batch";
}

}  // namespace
}  // namespace sr::test
