// Camera shake: the view's position wobbles across the camera's own right and up axes, no
// further than an amplitude that dies away linearly, while the camera's object stays where it
// was put (so a follow rig placing it every frame is undisturbed); a weaker shake does not cut
// a stronger one short, and the view is exactly the object's once the shake is over.
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/render_system.h"

#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>

namespace sr::test {
namespace {

class CameraShakeTest : public EngineTest {
 protected:
  CameraShakeTest() {
    Object& o = world().create("Main Camera");
    o.setTag("MainCamera");
    o.setPosition(Placed);
    o.setEulerAngles({25, 30, 0});  // no axis of the camera along one of the world's
    camera = &o.add<Camera>();
    shake = &o.add<CameraShake>();
    frames(1);
  }
  // How far the view stands from the object now.
  Vec3 drift() const { return camera->pose().position - camera->object().position(); }

  static constexpr Vec3 Placed{3, 9, -11};
  Camera* camera = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, TheViewWobblesAcrossTheCameraWithinADyingAmplitudeAndTheObjectStays) {
  const Quat r = camera->object().rotation();
  shake->shake(0.5f, 1.0f);
  float largest = 0;
  for (int frame = 0; frame < 62; ++frame) {
    frames(1);
    const Vec3 d = drift();
    const float strength = shake->strength();
    EXPECT_NEAR(dot(d, r.forward()), 0.0f, 1e-4f) << "across the view, not along it";
    EXPECT_LE(std::max(std::fabs(dot(d, r.right())), std::fabs(dot(d, r.up()))), strength + 1e-4f) << "frame " << frame;
    EXPECT_LE(strength, 0.5f);
    largest = std::max(largest, d.length());
    EXPECT_EQ(camera->object().position(), Placed) << "the object is not moved";
  }
  EXPECT_GT(largest, 0.2f) << "a shake of 0.5 m visibly moves the view";
  EXPECT_EQ(drift(), Vec3{}) << "still after a second";

  // Halfway through, the amplitude is half.
  shake->shake(0.4f, 1.0f);
  frames(30);
  EXPECT_NEAR(shake->strength(), 0.2f, 0.01f);
  frames(31);
  EXPECT_EQ(shake->strength(), 0.0f);
  EXPECT_EQ(camera->pose().position, Placed);
  EXPECT_EQ(engine->render().mainCameraPose().position, Placed) << "the frame is drawn from the still camera";
}

TEST_F(CameraShakeTest, AWeakerShakeKeepsTheStrongerOneAndAStrongerOneTakesOver) {
  shake->shake(0.6f, 1.0f);
  frames(6);
  const float before = shake->strength();
  shake->shake(0.1f, 3.0f);
  EXPECT_FLOAT_EQ(shake->strength(), before) << "the weak shake is ignored";
  frames(60);
  EXPECT_EQ(shake->strength(), 0.0f) << "and does not stretch the strong one";
  shake->shake(0.1f, 1.0f);
  frames(6);
  shake->shake(0.3f, 0.5f);
  EXPECT_FLOAT_EQ(shake->strength(), 0.3f);
  for (const float bad : {0.0f, -1.0f, NAN}) {
    shake->shake(bad, 1.0f);
    shake->shake(1.0f, bad);
  }
  EXPECT_FLOAT_EQ(shake->strength(), 0.3f) << "no amplitude or no length changes nothing";
}

TEST_F(CameraShakeTest, DisablingItStillsTheViewAtOnce) {
  shake->shake(1.0f, 2.0f);
  frames(3);
  ASSERT_NE(drift(), Vec3{});
  shake->setEnabled(false);
  EXPECT_EQ(drift(), Vec3{});
  frames(3);
  EXPECT_EQ(drift(), Vec3{});
}

}  // namespace
}  // namespace sr::test
