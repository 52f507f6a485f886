// The main camera: which camera it is, what the frame takes from it, and world-to-screen
// projection (pixels from the top left, y down, z the depth in front) at the centre, the
// four edges and behind the camera, on a portrait and a landscape screen, matching the
// matrices a backend draws with.
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

#include "tests/support/engine_fixture.h"

#include <cmath>
#include <ostream>

namespace sr::test {
namespace {

class CameraTest : public EngineTest {
 protected:
  // A camera turned and lifted so that no axis of the world lines up with its own.
  Camera& addCamera(const std::string& name, const std::string& tag = "MainCamera") {
    Object& o = world().create(name);
    o.setTag(tag);
    o.setPosition({3, 9, -11});
    o.setEulerAngles({25, 30, 0});
    return o.add<Camera>();
  }

  RenderSystem& render() { return engine->render(); }
};

void expectPixel(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

struct ScreenCase {
  const char* name;
  float width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CameraProjection : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraProjection, MapsTheCentreTheEdgesAndWhatIsBehind) {
  const float w = GetParam().width, h = GetParam().height;
  engine->screen().setSize(w, h);
  Camera& camera = addCamera("Main");
  camera.fieldOfViewDegrees = 50;
  const Object& o = camera.object();
  const Vec3 eye = o.position(), forward = o.forward(), right = o.right(), up = o.up();
  const float depth = 12;
  const float halfHeight = depth * std::tan(25 * DegToRad);  // half the view's height at that depth
  const float halfWidth = halfHeight * w / h;

  const Vec3 ahead = eye + forward * depth;
  expectPixel(camera.worldToScreen(ahead), {w / 2, h / 2, depth}, "centre");
  expectPixel(camera.worldToScreen(ahead + up * halfHeight), {w / 2, 0, depth}, "top edge");
  expectPixel(camera.worldToScreen(ahead - up * halfHeight), {w / 2, h, depth}, "bottom edge");
  expectPixel(camera.worldToScreen(ahead - right * halfWidth), {0, h / 2, depth}, "left edge");
  expectPixel(camera.worldToScreen(ahead + right * halfWidth), {w, h / 2, depth}, "right edge");
  expectPixel(camera.worldToScreen(ahead + right * halfWidth * 0.5f - up * halfHeight * 0.5f),
              {w * 0.75f, h * 0.75f, depth}, "lower right quarter");
  // Twice as far, the same offset is half as far from the centre.
  expectPixel(camera.worldToScreen(eye + forward * (2 * depth) + right * halfWidth), {w * 0.75f, h / 2, 2 * depth},
              "farther");
  // Outside the view: beyond the edge of the screen.
  EXPECT_GT(camera.worldToScreen(ahead + right * (2 * halfWidth)).x, w);

  // Behind the camera: negative depth, and mirrored through the centre.
  const Vec3 behind = camera.worldToScreen(eye - forward * 5 + right * 1);
  EXPECT_NEAR(behind.z, -5, 1e-3f);
  EXPECT_LT(behind.x, w / 2);
  // On the camera's own plane: far away, but finite.
  const Vec3 beside = camera.worldToScreen(eye + right * 1);
  EXPECT_NEAR(beside.z, 0, 1e-4f);
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
  EXPECT_GT(beside.x, w);

  // The render system projects through its main camera in the same way.
  expectPixel(render().worldToScreen(ahead + up * halfHeight), {w / 2, 0, depth}, "through the render system");
}

const ScreenCase screens[] = {{"Portrait", 1080, 1920}, {"Landscape", 1920, 1080}};
INSTANTIATE_TEST_SUITE_P(Screens, CameraProjection, ::testing::ValuesIn(screens),
                         [](const auto& test) { return std::string(test.param.name); });

// A label placed by worldToScreen must sit where the backend draws the point, so both come
// from the same camera numbers: project through the frame's own matrices and compare.
TEST_F(CameraTest, ProjectionAgreesWithTheFramesMatrices) {
  engine->screen().setSize(1080, 2340);
  Camera& camera = addCamera("Main");
  camera.fieldOfViewDegrees = 70;
  camera.nearDistance = 0.5f;
  camera.farDistance = 300;
  frames(1);
  const RenderView& view = render().lastFrame().view;
  ASSERT_TRUE(view.fromCamera);
  EXPECT_EQ(view.viewProjection, camera.projectionMatrix() * camera.viewMatrix());

  const Vec3 points[] = {{0, 0, 0}, {3, 2, 5}, {-4, 1, 20}, {10, -3, 60}, {3, 9, 100}};
  for (Vec3 p : points) {
    const Vec3 screen = camera.worldToScreen(p);
    ASSERT_GT(screen.z, 0);
    const Vec3 ndc = view.viewProjection.projectPoint(p);
    EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * 1080, 0.05f);
    EXPECT_NEAR(screen.y, (1 - ndc.y) * 0.5f * 2340, 0.05f);
    EXPECT_GT(ndc.z, -1);  // inside the depth range
    EXPECT_LT(ndc.z, 1);
  }
}

TEST_F(CameraTest, FieldOfViewChangesTheProjection) {
  engine->screen().setSize(1080, 1920);
  Camera& camera = addCamera("Main");
  const Object& o = camera.object();
  const Vec3 point = o.position() + o.forward() * 10 + o.up() * 2;

  camera.fieldOfViewDegrees = 60;
  const float narrow = 960 - camera.worldToScreen(point).y;  // pixels above the centre
  const float narrowFocal = camera.projectionMatrix().m[5];
  camera.fieldOfViewDegrees = 90;
  const float wide = 960 - camera.worldToScreen(point).y;
  EXPECT_NEAR(narrow, 960 * 0.2f / std::tan(30 * DegToRad), 0.05f);
  EXPECT_NEAR(wide, 960 * 0.2f / std::tan(45 * DegToRad), 0.05f);
  EXPECT_LT(camera.projectionMatrix().m[5], narrowFocal);

  // The next frame is drawn with the new field of view.
  frames(1);
  EXPECT_EQ(render().lastFrame().view.camera.fieldOfViewDegrees, 90);
  EXPECT_NEAR(render().lastFrame().view.projection.m[5], 1.0f, 1e-6f);
}

TEST_F(CameraTest, OutOfRangeFieldsStayUsable) {
  Camera& camera = addCamera("Main");
  camera.fieldOfViewDegrees = 0;
  camera.nearDistance = -1;
  camera.farDistance = -5;
  CameraPose p = camera.pose();
  EXPECT_EQ(p.fieldOfViewDegrees, 1);
  EXPECT_GT(p.nearDistance, 0);
  EXPECT_GT(p.farDistance, p.nearDistance);
  camera.fieldOfViewDegrees = 500;
  EXPECT_EQ(camera.pose().fieldOfViewDegrees, 179);
  for (float v : camera.projectionMatrix().m) EXPECT_TRUE(std::isfinite(v));
}

// The main camera is the first enabled one tagged "MainCamera", else the first enabled one;
// the frame takes its pose, background and field of view from it.
TEST_F(CameraTest, TheMainCameraIsTheTaggedOneAndFeedsTheFrame) {
  Camera& side = addCamera("Side", "Untagged");
  Camera& main = addCamera("Main");
  main.backgroundColor = {0.5f, 0.7f, 0.9f, 1};
  main.object().setPosition({0, 4, -6});
  EXPECT_EQ(render().mainCamera(), &main);
  EXPECT_TRUE(main.isMain());
  EXPECT_FALSE(side.isMain());
  frames(1);
  const RenderView& v = render().lastFrame().view;
  EXPECT_TRUE(v.fromCamera);
  EXPECT_EQ(v.camera.background, main.backgroundColor);
  EXPECT_EQ(v.camera.position, (Vec3{0, 4, -6}));
  EXPECT_EQ(render().lastFrame().screenWidthPixels, 1080);
  EXPECT_EQ(render().lastFrame().screenHeightPixels, 1920);

  main.setEnabled(false);
  EXPECT_EQ(render().mainCamera(), &side);  // none tagged: the first enabled one
  side.object().setActive(false);
  EXPECT_EQ(render().mainCamera(), nullptr);
  frames(1);
  EXPECT_FALSE(render().lastFrame().view.fromCamera);
  EXPECT_EQ(render().lastFrame().view.camera.position, CameraPose{}.position);
  EXPECT_EQ(render().worldToScreen({0, 0, 10}), (Vec3{540, 960, 10}));  // the default camera

  side.object().setActive(true);
  main.setEnabled(true);
  EXPECT_EQ(render().mainCamera(), &main);
  main.object().setTag("Untagged");  // a tag change counts at once
  EXPECT_EQ(render().mainCamera(), &side);
  world().destroy(side.object());
  frames(1);
  EXPECT_EQ(render().mainCamera(), &main);
}

TEST_F(CameraTest, SceneFilesSetTheCamerasFields) {
  assets.write("scenes/level.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 9, -11], "rotation": [30, 0, 0],
       "components": [{"type": "Camera", "fieldOfViewDegrees": 65, "backgroundColor": "#8ec8f0",
                       "nearDistance": 0.5, "farDistance": 400}]}]})");
  writeBuildList({"scenes/level.json"});
  ASSERT_TRUE(engine->scenes().load(0));
  frames(1);
  Camera* camera = render().mainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->object().name(), "Main Camera");
  EXPECT_EQ(camera->fieldOfViewDegrees, 65);
  EXPECT_EQ(camera->nearDistance, 0.5f);
  EXPECT_EQ(camera->farDistance, 400);
  EXPECT_NEAR(render().lastFrame().view.camera.background.r, 0x8e / 255.0f, 1e-6f);
  // Pitched 30 degrees down: the point on the ground it looks at is at the screen's centre.
  const Vec3 target{0, 0, -11 + 9 / std::tan(30 * DegToRad)};
  expectPixel(render().worldToScreen(target), {540, 960, 18}, "ground point");
}

}  // namespace
}  // namespace sr::test
