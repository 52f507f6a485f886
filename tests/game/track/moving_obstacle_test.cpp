// The four motion components: the yo-yo and the pendulum are functions of the game clock
// alone (period, amplitude, a zero speed or axis), the circulator steps `range` a frame along
// a turning direction (a smaller circle at a lower frame rate), the rotator spins at its drawn
// speed and direction; and none of them slows down with the encounter's slow motion.
#include "game/combat/time_scaler.h"
#include "game/track/circulator.h"
#include "game/track/pendulum.h"
#include "game/track/rotator_x.h"
#include "game/track/yoyo.h"
#include "tests/game/track/track_fixture.h"

#include <algorithm>
#include <cmath>

namespace sr::test {
namespace {

const std::string Movers = R"(,
  {"name": "Slide", "position": [0, 0, 30], "children": [
    {"name": "Saw", "position": [3, 1, 0], "components": [{"type": "Yoyo", "speed": 2, "axis": [1, 0, 0]}]},
    {"name": "Still", "position": [3, 1, 0], "components": [{"type": "Yoyo", "speed": 0, "axis": [1, 0, 0]}]}]},
  {"name": "Swing", "position": [0, 6, 50], "children": [
    {"name": "Arm", "rotation": [10, 20, 30], "components": [{"type": "Pendulum", "axis": [0, 0, 1]}]},
    {"name": "Stiff", "rotation": [10, 20, 30], "components": [{"type": "Pendulum", "axis": [0, 0, 0]}]}]},
  {"name": "Blade", "position": [0, 1, 70], "components": [
    {"type": "RotatorX", "minSpeed": 90, "maxSpeed": 90, "axis": [0, 0, 1], "randomizeDirection": false}]})";

class MovingObstacleTest : public TrackTest {
 protected:
  float t() { return static_cast<float>(engine->clock().gameTime()); }
  Vec3 local(const std::string& path) { return find(path)->localPosition(); }
};

// Runs the same checks with and without the encounter's slow motion.
class MotionUnderSlowMotion : public MovingObstacleTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    loadLevel(Movers);
    if (GetParam()) game::TimeScaler::instance(*engine)->scaleDown();
  }
};

TEST_P(MotionUnderSlowMotion, AYoyoFollowsTheClockThroughItsParentsOrigin) {
  float lowest = 0, highest = 0;
  for (int i = 0; i < 240; ++i) {
    frames(1);
    const float x = local("Slide/Saw").x;
    EXPECT_NEAR(x, 7 * std::sin(t() * 2), 1e-4f);
    EXPECT_EQ(local("Slide/Saw").y, 0.0f) << "the scene position is replaced";
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(lowest, -7, 0.05f);
  EXPECT_NEAR(highest, 7, 0.05f);
  // Speed 0: at the parent's origin, not at its scene position.
  EXPECT_EQ(local("Slide/Still"), Vec3{});
}

TEST_P(MotionUnderSlowMotion, APendulumSwingsThirtyDegreesWithAPeriodOfTwoPi) {
  for (int i = 0; i < 400; ++i) {
    frames(1);
    const Quat expected = Quat::fromEuler(0, 0, 30 * std::sin(t()));
    const Quat q = find("Swing/Arm")->localRotation();
    EXPECT_NEAR(std::abs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1.0f, 1e-5f);
  }
  const Quat q = find("Swing/Stiff")->localRotation();
  EXPECT_NEAR(q.w, 1.0f, 1e-6f) << "a zero axis holds the identity";
}

TEST_P(MotionUnderSlowMotion, ARotatorWithEqualBoundsSpinsAtExactlyThatSpeedThePositiveWay) {
  game::RotatorX* rotator = probe<game::RotatorX>("Blade");
  EXPECT_EQ(rotator->speed, 90.0f);
  EXPECT_EQ(rotator->sing, 1);
  const float before = find("Blade")->localEulerAngles().z;
  runner->runSeconds(0.5);
  const float turned = find("Blade")->localEulerAngles().z - before;
  EXPECT_NEAR(turned, 45.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(SlowMotion, MotionUnderSlowMotion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Slowed" : "Normal"; });

// With a speed of 2 pi a second both have a period of exactly 60 frames: a second later every
// yo-yo and pendulum is back where it was, wherever it stands in the level.
TEST_F(MovingObstacleTest, ASecondLaterAYoyoAndAPendulumOfPeriodOneAreBackWhereTheyWere) {
  loadLevel(R"(,
    {"name": "Near", "position": [0, 0, 10], "children": [{"name": "Saw", "components": [
      {"type": "Yoyo", "speed": 6.2831853, "axis": [1, 0, 0.5]}]}]},
    {"name": "Far", "position": [4, 0, 300], "children": [{"name": "Saw", "components": [
      {"type": "Yoyo", "speed": 6.2831853, "axis": [1, 0, 0.5]}]}]},
    {"name": "Swing", "children": [{"name": "Arm", "components": [
      {"type": "Pendulum", "axis": [1, 0, 1], "SpeedOfPendulum": 6.2831853}]}]})");
  frames(7);
  const Vec3 saw = local("Near/Saw");
  const Quat arm = find("Swing/Arm")->localRotation();
  EXPECT_EQ(local("Far/Saw"), saw) << "yo-yos of one speed move in step";
  EXPECT_GT(std::abs(saw.x), 1.0f);
  frames(30);
  EXPECT_NEAR(local("Near/Saw").x, -saw.x, 1e-3f) << "half a period: the other side";
  frames(30);
  EXPECT_NEAR(local("Near/Saw").x, saw.x, 1e-3f);
  EXPECT_NEAR(local("Near/Saw").z, saw.z, 1e-3f);
  const Quat now = find("Swing/Arm")->localRotation();
  EXPECT_NEAR(std::abs(now.x * arm.x + now.y * arm.y + now.z * arm.z + now.w * arm.w), 1.0f, 1e-6f);
}

// A circulator at `framesPerSecond`: the path of its first `count` frames.
class CirculatorTest : public TrackTest {
 protected:
  std::vector<Vec3> path(float framesPerSecond, int count) {
    runner = std::make_unique<HeadlessRunner>(*engine, 1.0f / framesPerSecond);
    loadLevel(R"(, {"name": "Ring", "position": [0, 1, 40], "components": [{"type": "Circulator"}]})");
    std::vector<Vec3> points{find("Ring")->position()};
    for (int i = 0; i < count; ++i) {
      frames(1);
      points.push_back(find("Ring")->position());
    }
    return points;
  }
  // Half the widest spread of the path along x: the circle's radius.
  static float radius(const std::vector<Vec3>& points) {
    float lo = points[0].x, hi = points[0].x;
    for (const Vec3& p : points) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
    return (hi - lo) / 2;
  }
};

TEST_F(CirculatorTest, StepsItsRangeEveryFrameAlongATurningDirection) {
  const std::vector<Vec3> points = path(60, 120);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 step = points[i] - points[i - 1];
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.z * step.z), 0.1f, 1e-4f);
    EXPECT_EQ(step.y, 0.0f);
  }
  // The load's first frame made the first step, close to +z.
  game::Circulator* ring = probe<game::Circulator>("Ring");
  EXPECT_NEAR(ring->timeCounter, 121 * 10.0f / 60, 1e-3f);
  EXPECT_NEAR(radius(points), 0.1f / (10.0f / 60), 0.02f);
}

TEST_F(CirculatorTest, ALowerFrameRateMakesASmallerCircle) {
  const float at60 = radius(path(60, 120));
  makeEngine();
  game::registerGameTypes(engine->registry());
  const float at30 = radius(path(30, 60));
  EXPECT_NEAR(at60, 0.6f, 0.02f);
  EXPECT_NEAR(at30, 0.3f, 0.02f);
}

TEST_F(CirculatorTest, TheFirstStepPointsAlongPlusZ) {
  runner = std::make_unique<HeadlessRunner>(*engine, 1.0f / 60);
  loadLevel(R"(, {"name": "Ring", "position": [0, 1, 40], "active": false, "components": [{"type": "Circulator"}]})");
  find("Ring")->setActive(true);
  frames(1);
  const Vec3 p = find("Ring")->position();
  EXPECT_NEAR(p.z - 40, 0.1f * std::cos(10.0f / 60), 1e-4f);
  EXPECT_NEAR(p.x, 0.1f * std::sin(10.0f / 60), 1e-4f);
}

TEST_F(MovingObstacleTest, ARandomRotatorDrawsItsSpeedInItsBoundsAndBothDirections) {
  std::string blades;
  for (int i = 0; i < 200; ++i)
    blades += R"(, {"name": "Blade )" + std::to_string(i) + R"(", "components": [
        {"type": "RotatorX", "minSpeed": 100, "maxSpeed": 200, "axis": [1, 0, 0], "randomizeDirection": true}]})";
  loadLevel(blades);
  int negative = 0;
  for (int i = 0; i < 200; ++i) {
    game::RotatorX* r = probe<game::RotatorX>("Blade " + std::to_string(i));
    EXPECT_GE(r->speed, 100.0f);
    EXPECT_LE(r->speed, 200.0f);
    ASSERT_TRUE(r->sing == 1 || r->sing == -1);
    negative += r->sing < 0;
  }
  EXPECT_GT(negative, 60);
  EXPECT_LT(negative, 140);
}

}  // namespace
}  // namespace sr::test
