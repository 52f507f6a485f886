// The camera rig: the normal framing taken from the camera's starting pose and kept while
// the runner moves and steers, the side view of the final fight, angles eased the shorter
// way round, and the field of view widened for screens taller than the reference.
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "tests/game/movement/runner_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

constexpr float Dt = 1.0f / 60.0f;

class CameraRigTest : public RunnerTest {
 protected:
  Vec3 at() { return cameraObject().position(); }
  float pitch() { return cameraObject().eulerAngles().x; }
  float yaw() { return cameraObject().eulerAngles().y; }
};

// Angles compared the short way round: 359.999 is near 0.
::testing::AssertionResult angleNear(float actual, float expected, float tolerance) {
  const float off = deltaAngle(expected, actual);
  if (std::fabs(off) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << off << " degrees from " << expected;
}

TEST_F(CameraRigTest, TheStartingPoseIsTheFramingAndTheFollowedObjectsAreFoundByType) {
  bootRunnerLevel();
  game::CameraFollow& r = rig();
  EXPECT_EQ(game::CameraFollow::instance(*engine), &r);
  EXPECT_EQ(r.player.get(), &container());
  EXPECT_EQ(r.xFollowObject.get(), &steeringObject());
  EXPECT_EQ(r.offset, Vec3(0, -8, 10));
  EXPECT_EQ(r.originalYPosition, 8.0f);
  EXPECT_NEAR(r.originalXRotation, 30, 1e-3);
  EXPECT_NEAR(r.originalYRotation, 0, 1e-3);
  EXPECT_EQ(r.cameraState, game::CameraFollow::CameraState::Normal);
}

TEST_F(CameraRigTest, NormalFramingFollowsTheContainerInGameTimeAndTheSteeringInRealTime) {
  bootRunnerLevel();
  startRun();
  // Steer right at once, then run: x eases to the steering object's x by 3u, z to the
  // container's z minus 10 m by 3 dt.
  steeringObject().setPosition({6, 0, steeringObject().position().z});
  const Vec3 before = at();
  frame(Dt);
  const float zGoal = container().position().z - 10;
  EXPECT_FLOAT_EQ(at().x, before.x + (6 - before.x) * 3 * Dt);
  EXPECT_FLOAT_EQ(at().z, before.z + (zGoal - before.z) * 3 * Dt);
  EXPECT_FLOAT_EQ(at().y, 8);
  EXPECT_NEAR(pitch(), 30, 1e-3);

  // After a few seconds the camera rides at the framing it started with.
  runner->runSeconds(5);
  EXPECT_NEAR(at().x, 6, 1e-3);
  EXPECT_NEAR(at().y, 8, 1e-4);
  // Chasing a target that moves v dt a frame with a factor k = 3 dt lags it by
  // v dt (1 - k) / k: 6.33 m at 20 m/s and 60 frames a second.
  const float k = 3 * Dt;
  EXPECT_NEAR(at().z, container().position().z - 10 - 20 * Dt * (1 - k) / k, 1e-3);
  EXPECT_NEAR(pitch(), 30, 1e-3);
  EXPECT_TRUE(angleNear(yaw(), 0, 1e-3));
}

TEST_F(CameraRigTest, AThirdOfASecondJumpsThePositionsAndTheYawButNotThePitch) {
  bootRunnerLevel();
  cameraObject().setPositionAndRotation({-3, 2, -30}, Quat::fromEuler(60, 90, 0));
  steeringObject().setPosition({4, 0, 0});
  frame(1.0f / 3.0f);
  EXPECT_NEAR(at().x, 4, 1e-4);
  EXPECT_NEAR(at().y, 8, 1e-4);
  EXPECT_NEAR(at().z, -10, 1e-4);  // the container stands at 0 before the first tap
  EXPECT_TRUE(angleNear(yaw(), 0, 1e-3));
  // The pitch moves a third of the way: from 60 towards 30.
  EXPECT_NEAR(pitch(), 50, 1e-3);
}

TEST_F(CameraRigTest, TheFightViewStandsBesideTheTrackWhereverTheCharacterIs) {
  for (float steeredTo : {-5.0f, 0.0f, 6.5f}) {
    SCOPED_TRACE(steeredTo);
    makeEngine();
    game::registerGameTypes(engine->registry());
    bootRunnerLevel();
    startRun();
    runner->runSeconds(1);
    manager()->setMainContainerStopped(true);
    steeringObject().setPosition({steeredTo, 0, steeringObject().position().z});
    rig().cameraState = game::CameraFollow::CameraState::Attack;
    runner->runSeconds(8);
    EXPECT_NEAR(at().x, 9, 1e-3);
    EXPECT_NEAR(at().y, 4, 1e-3);
    EXPECT_NEAR(at().z, container().position().z + 0.7f, 1e-3);
    EXPECT_NEAR(pitch(), 20, 0.01);
    EXPECT_NEAR(yaw(), 270, 0.01);  // -90, read as 0..360
    // Looking along -x and down at the track.
    const Vec3 forward = cameraObject().forward();
    EXPECT_LT(forward.x, -0.9f);
    EXPECT_LT(forward.y, 0.0f);
  }
}

TEST_F(CameraRigTest, TheFightViewTurnsThePitchAtHalfTheRateOfTheYaw) {
  bootRunnerLevel();
  cameraObject().setRotation(Quat::fromEuler(40, 0, 0));
  rig().cameraState = game::CameraFollow::CameraState::Attack;
  frame(Dt);
  EXPECT_NEAR(pitch(), 40 - 20 * Dt, 1e-3);
  EXPECT_NEAR(yaw(), 360 - 90 * 2 * Dt, 1e-3);
  // And the z follows the container 0.7 m ahead in real time.
  EXPECT_NEAR(at().z, -10 + (0.7f + 10) * 3 * Dt, 1e-4);
}

TEST_F(CameraRigTest, APitchOf350EasesTo20ThroughZero) {
  bootRunnerLevel();
  cameraObject().setRotation(Quat::fromEuler(-10, 0, 0));
  ASSERT_NEAR(pitch(), 350, 1e-3);
  rig().cameraState = game::CameraFollow::CameraState::Attack;
  frame(Dt);
  // 30 degrees the short way, not 330 the long way: the first step adds 30 u.
  EXPECT_NEAR(pitch(), 350 + 30 * Dt, 1e-3);
  float previous = -10;
  bool crossedZero = false;
  for (int i = 0; i < 600; ++i) {
    frame(Dt);
    float p = pitch();
    if (p > 180) p -= 360;  // as a signed angle: it climbs from -10 to 20
    EXPECT_GE(p, previous - 1e-3);
    if (previous < 0 && p >= 0) crossedZero = true;
    previous = p;
  }
  EXPECT_TRUE(crossedZero);
  EXPECT_NEAR(previous, 20, 0.1);
}

TEST_F(CameraRigTest, SetStateSwitchesTheFramingAndBack) {
  bootRunnerLevel();
  EXPECT_TRUE(invokeOperation(rig(), "SetState", 1, engine->log()));
  EXPECT_EQ(rig().cameraState, game::CameraFollow::CameraState::Attack);
  runner->runSeconds(10);
  EXPECT_NEAR(at().x, 9, 1e-3);
  rig().setState(game::CameraFollow::CameraState::Normal);
  runner->runSeconds(10);
  EXPECT_NEAR(at().x, 0, 1e-3);
  EXPECT_NEAR(at().y, 8, 1e-3);
  EXPECT_TRUE(angleNear(pitch(), 30, 0.01));
  EXPECT_TRUE(angleNear(yaw(), 0, 0.01));
  // A number that is no state is refused with a line, once.
  EXPECT_TRUE(invokeOperation(rig(), "SetState", 7, engine->log()));
  EXPECT_EQ(rig().cameraState, game::CameraFollow::CameraState::Normal);
  EXPECT_TRUE(engine->log().contains("SetState 7: expected 0 (Normal) or 1 (Attack)"));
}

TEST_F(CameraRigTest, AfterTheKickTheCameraFollowsTheFlyingObjectAtTheStartingDistance) {
  Level level;
  level.objects = R"(, {"name": "Flyer", "position": [0, 3, 50]})";
  bootRunnerLevel(level);
  rig().player = find("Flyer");
  runner->runSeconds(10);
  EXPECT_NEAR(at().z, 40, 1e-3);  // its z minus the 10 m the camera stood behind the container
  EXPECT_NEAR(at().y, 8, 1e-3);   // the height stays that of the normal framing
  // Once it is gone, z stays where it is.
  engine->world().destroy(*find("Flyer"));
  frame(Dt);
  const float z = at().z;
  runner->runSeconds(1);
  EXPECT_EQ(at().z, z);
}

// ---- the field of view

struct FovCase {
  float screenWidth, screenHeight;
  bool activeRatio;
  float expected;
};

class FieldOfView : public CameraRigTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(FieldOfView, GrowsByFourFifthsOfTheProportionalWideningOnTallerScreens) {
  const FovCase& c = GetParam();
  engine->screen().setSize(c.screenWidth, c.screenHeight);
  Level level;
  level.cameraManager = std::string(R"({"type": "CameraManager", "baseWidth": 1080, "baseHeight": 1920, "activeRatio": )") +
                        (c.activeRatio ? "true" : "false") + "}";
  bootRunnerLevel(level);
  EXPECT_NEAR(camera().fieldOfViewDegrees, c.expected, 1e-4);
  const game::CameraManager& m = *game::CameraManager::instance(*engine);
  if (c.activeRatio) {
    EXPECT_EQ(m.originalCameraSize(), 60.0f);
    EXPECT_FLOAT_EQ(m.baseRatio(), 1920.0f / 1080.0f);
  } else {
    EXPECT_EQ(m.originalCameraSize(), 0.0f);  // never read
  }
}

std::string nameOf(const FovCase& c) {
  return std::to_string(static_cast<int>(c.screenWidth)) + "x" + std::to_string(static_cast<int>(c.screenHeight)) +
         (c.activeRatio ? "" : "Off");
}
void PrintTo(const FovCase& c, std::ostream* os) { *os << nameOf(c); }
INSTANTIATE_TEST_SUITE_P(Screens, FieldOfView,
                         ::testing::Values(FovCase{1080, 2340, true, 70.5f},  // f = 73.125
                                           FovCase{1080, 1920, true, 60},     // the reference shape
                                           FovCase{720, 1280, true, 60},      // the same shape, smaller
                                           FovCase{1536, 2048, true, 60},     // wider than the reference
                                           FovCase{1080, 2340, false, 60}),   // switched off
                         [](const ::testing::TestParamInfo<FovCase>& c) { return nameOf(c.param); });

TEST(CameraManagerFit, TheArithmeticOfTheWidening) {
  // f = ratio x fov / baseRatio; fov' = f - 0.2 (f - fov).
  EXPECT_FLOAT_EQ(game::CameraManager::fittedFieldOfView(60, 1080, 1920, 1080, 2340), 70.5f);
  EXPECT_FLOAT_EQ(game::CameraManager::fittedFieldOfView(50, 1080, 1920, 1080, 2400), 50 + 0.8f * 12.5f);
  EXPECT_FLOAT_EQ(game::CameraManager::fittedFieldOfView(60, 1080, 1920, 1080, 1919), 60);
}

TEST_F(CameraRigTest, ABadReferenceSizeIsReportedAndLeavesTheFieldOfView) {
  engine->screen().setSize(1080, 2340);
  Level level;
  level.cameraManager = R"({"type": "CameraManager", "baseWidth": 0, "baseHeight": 1920})";
  bootRunnerLevel(level);
  EXPECT_EQ(camera().fieldOfViewDegrees, 60.0f);
  EXPECT_TRUE(engine->log().contains("baseWidth and baseHeight must be above 0 pixels, got 0 x 1920"));
}

TEST_F(CameraRigTest, EndLevelEffectsPlayInListOrder) {
  assets.write("effects/spark.json", R"({"durationSeconds": 0.5, "ratePerSecond": 20, "lifetimeSeconds": 0.3, "speed": 1, "size": 0.1})");
  Level level;
  level.objects = R"(, {"name": "Left", "components": [{"type": "ParticleEmitter", "effect": "effects/spark.json", "playOnShow": false}]},
                      {"name": "Right", "components": [{"type": "ParticleEmitter", "effect": "effects/spark.json", "playOnShow": false}]})";
  level.cameraManager = R"({"type": "CameraManager", "endLevelParticels": ["Left", "Right"]})";
  bootRunnerLevel(level);
  ASSERT_FALSE(find("Left")->get<ParticleEmitter>()->isEmitting());
  EXPECT_TRUE(invokeOperation(*game::CameraManager::instance(*engine), "PlayEndLevelParticle", {}, engine->log()));
  EXPECT_TRUE(find("Left")->get<ParticleEmitter>()->isEmitting());
  EXPECT_TRUE(find("Right")->get<ParticleEmitter>()->isEmitting());
}

}  // namespace
}  // namespace sr::test
