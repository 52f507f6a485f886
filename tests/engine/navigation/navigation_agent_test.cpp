// Navigation agents on the flat track: straight at the destination at their speed, without
// overshooting; stop, resume and the enabled switch; steering in world space inside a
// moving parent.
#include "engine/navigation/navigation_agent.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

constexpr float Dt = HeadlessRunner::DefaultFrameSeconds;

class Navigation : public EngineTest {
 protected:
  NavigationAgent& agent(Vec3 at, float speed, Object* parent = nullptr) {
    Object& o = world().create("Agent", parent);
    o.setPosition(at);
    NavigationAgent& a = o.add<NavigationAgent>();
    a.speed = speed;
    return a;
  }
};

TEST_F(Navigation, WalksStraightAtItsDestinationOverTheGroundAndStopsOnIt) {
  NavigationAgent& a = agent({0, 1, 0}, 5);
  frames(3);
  EXPECT_EQ(a.object().position(), (Vec3{0, 1, 0}));  // no destination yet: stands
  // 5 m away over the ground (3, 4); the height of the destination does not matter.
  a.setDestination({3, 7, 4});
  frames(6);
  const float walked = 5 * Dt * 6;
  EXPECT_NEAR(a.object().position().x, 3 * walked / 5, 1e-4f);
  EXPECT_NEAR(a.object().position().z, 4 * walked / 5, 1e-4f);
  EXPECT_EQ(a.object().position().y, 1);
  EXPECT_NEAR(a.remainingDistance(), 5 - walked, 1e-4f);
  EXPECT_FALSE(a.arrived());
  // One second in all at 5 m/s; later frames stay put rather than overshoot.
  frames(60);
  EXPECT_NEAR(a.object().position().x, 3, 1e-4f);
  EXPECT_NEAR(a.object().position().z, 4, 1e-4f);
  EXPECT_TRUE(a.arrived());
}

TEST_F(Navigation, StopResumeAndTheEnabledSwitch) {
  NavigationAgent& a = agent({0, 0, 0}, 6);
  a.setDestination({0, 0, 100});
  frames(10);
  const float afterTen = a.object().position().z;
  EXPECT_NEAR(afterTen, 1, 1e-4f);
  a.stop();
  frames(10);
  EXPECT_EQ(a.object().position().z, afterTen);
  a.resume();
  a.setEnabled(false);
  frames(10);
  EXPECT_EQ(a.object().position().z, afterTen);
  a.setEnabled(true);
  frames(10);
  EXPECT_NEAR(a.object().position().z, 2, 1e-4f);
  EXPECT_EQ(a.destination(), (Vec3{0, 0, 100}));
  a.clearDestination();
  frames(10);
  EXPECT_NEAR(a.object().position().z, 2, 1e-4f);
}

TEST_F(Navigation, SteersInWorldSpaceInsideAMovingParent) {
  // An agent riding in the runner's container heads for a fixed world point while the
  // container moves on; it gets there because it is faster.
  Object& container = world().create("Container");
  container.setLocalScale({2, 2, 2});
  NavigationAgent& a = agent({1, 0, 0}, 12, &container);
  a.setDestination({-1, 0, 3});
  for (int i = 0; i < 60; ++i) {
    container.translate({0, 0, 1 * Dt}, Space::World);
    frames(1);
  }
  EXPECT_TRUE(a.arrived());
  EXPECT_NEAR(a.object().position().x, -1, 1e-3f);
  EXPECT_NEAR(a.object().position().z, 3, 1e-3f);
}

}  // namespace
}  // namespace sr::test
