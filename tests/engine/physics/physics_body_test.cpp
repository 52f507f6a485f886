// Bodies: a dynamic body falls, rests on the ground and flies when kicked; a kinematic one
// only moves when told to; and the colliders of a flying body are tested along its flight.
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_body.h"
#include "tests/engine/physics/trigger_log.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

constexpr float Dt = HeadlessRunner::DefaultFrameSeconds;

class Bodies : public EngineTest {
 protected:
  // An enemy as the game stands one: a 1 m box collider whose bottom is at its origin.
  Object& enemy(const std::string& name, Vec3 position) {
    Object& o = world().create(name);
    o.setPosition(position);
    o.add<BoxCollider>().center = {0, 0.5f, 0};
    o.add<PhysicsBody>();
    return o;
  }
};

TEST_F(Bodies, ADynamicBodyFallsUnderGravityAndComesToRestOnTheGround) {
  Object& o = enemy("Enemy", {0, 10, 0});
  PhysicsBody& body = *o.get<PhysicsBody>();
  const float g = 9.81f;
  // Each step adds g * dt to the speed and then moves by the speed: after n steps the body
  // has fallen g * dt^2 * n (n + 1) / 2.
  frames(30);
  const float n = 30;
  EXPECT_NEAR(o.position().y, 10 - g * Dt * Dt * n * (n + 1) / 2, 1e-3f);
  EXPECT_NEAR(body.velocity.y, -g * Dt * n, 1e-3f);
  EXPECT_FALSE(body.resting());
  // 10 m takes about 1.43 s; after 2 s it stands on the ground with its collider's bottom.
  frames(90);
  EXPECT_NEAR(o.position().y, 0, 1e-5f);
  EXPECT_EQ(body.velocity.y, 0);
  EXPECT_TRUE(body.resting());
  // Standing still stays still.
  frames(10);
  EXPECT_NEAR(o.position().y, 0, 1e-5f);
}

TEST_F(Bodies, AKnockedBackEnemyFliesFallsAndLands) {
  Object& o = enemy("Enemy", {0, 0, 50});
  PhysicsBody& body = *o.get<PhysicsBody>();
  frames(5);
  ASSERT_TRUE(body.resting());
  ASSERT_NEAR(o.position().y, 0, 1e-5f);
  // The kick of an enemy facing the player at force 10: backwards and a little up.
  body.mass = 2;
  body.applyImpulse(Vec3{0, 1, 10} * 2.0f);
  EXPECT_EQ(body.velocity, (Vec3{0, 1, 10}));
  float highest = 0;
  int airborneFrames = 0;
  for (int i = 0; i < 60 && (airborneFrames == 0 || !body.resting()); ++i) {
    frames(1);
    highest = std::max(highest, o.position().y);
    if (!body.resting()) ++airborneFrames;
  }
  // Up at 1 m/s: about 1 / (2 g) = 0.05 m high, about 2 / g = 0.2 s in the air.
  EXPECT_NEAR(highest, 0.05f, 0.01f);
  EXPECT_NEAR(airborneFrames * Dt, 0.2f, 2 * Dt);
  EXPECT_TRUE(body.resting());
  EXPECT_NEAR(o.position().y, 0, 1e-5f);
  // It keeps its speed along the track, also in the frame it lands.
  EXPECT_NEAR(o.position().z, 50 + 10 * (airborneFrames + 1) * Dt, 1e-3f);
}

TEST_F(Bodies, KinematicAndSwitchedOffBodiesAreLeftAlone) {
  Object& kinematic = enemy("Kinematic", {0, 5, 0});
  kinematic.get<PhysicsBody>()->kinematic = true;
  kinematic.get<PhysicsBody>()->applyImpulse({0, 0, 10});
  Object& off = enemy("Off", {5, 5, 0});
  off.get<PhysicsBody>()->setEnabled(false);
  Object& floating = enemy("Floating", {10, 5, 0});
  floating.get<PhysicsBody>()->gravityScale = 0;
  floating.get<PhysicsBody>()->velocity = {0, 0, 6};
  frames(30);
  EXPECT_EQ(kinematic.position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(kinematic.get<PhysicsBody>()->velocity, Vec3{});
  EXPECT_EQ(off.position(), (Vec3{5, 5, 0}));
  EXPECT_NEAR(floating.position().z, 3, 1e-4f);
  EXPECT_FLOAT_EQ(floating.position().y, 5);
}

TEST_F(Bodies, ABodyLiftedFromBelowTheGroundAndAChildBodyMovesInTheWorld) {
  Object& sunk = enemy("Sunk", {0, -0.2f, 0});
  Object& parent = world().create("Parent");
  parent.setPosition({0, 0, 100});
  parent.setLocalScale({2, 2, 2});
  Object& child = world().create("Child", &parent);
  child.setLocalPosition({0, 2, 0});  // world y 4
  child.add<PhysicsBody>();
  frames(1);
  EXPECT_NEAR(sunk.position().y, 0, 1e-5f);
  EXPECT_LT(child.position().y, 4);
  EXPECT_FLOAT_EQ(child.position().z, 100);
}

TEST_F(Bodies, TheCollidersOfAFlyingBodyAreTestedAlongItsFlight) {
  Object& shot = enemy("Shot", {0, 0, 0});
  shot.add<TriggerLog>();
  Object& gate = world().create("Gate");
  gate.setPosition({0, 0, 5});
  BoxCollider& g = gate.add<BoxCollider>();
  g.isTrigger = true;
  g.size = {4, 4, 0.1f};
  gate.add<TriggerLog>();
  frames(1);
  shot.get<PhysicsBody>()->velocity = {0, 0, 600};  // 10 m in a frame
  frames(1);
  EXPECT_EQ(takeLines(), (std::vector<std::string>{"Gate.enter(Shot)", "Shot.enter(Gate)", "Gate.exit(Shot)",
                                                   "Shot.exit(Gate)"}));
}

}  // namespace
}  // namespace sr::test
