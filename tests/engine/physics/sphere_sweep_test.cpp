// The sphere sweep: every collider it touches on the way, nearest first, on the layers of
// the mask, at the right distances.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

constexpr int EnemyLayer = 9;

class SphereSweep : public EngineTest {
 protected:
  template <class Shape = BoxCollider>
  Object& place(const std::string& name, Vec3 position, int layer, bool trigger = false) {
    Object& o = world().create(name);
    o.setPosition(position);
    o.setLayer(layer);
    o.add<Shape>().isTrigger = trigger;
    return o;
  }
  std::vector<SweepHit> sweep(Vec3 origin, float radius, float distance, LayerMask mask,
                              QueryTriggers triggers = QueryTriggers::Include) {
    return engine->physics().sphereSweepAll(origin, radius, {0, 0, 1}, distance, mask, triggers);
  }
  static std::vector<std::string> names(const std::vector<SweepHit>& hits) {
    std::vector<std::string> out;
    for (const SweepHit& h : hits) out.push_back(h.collider ? h.collider->object().name() : "<gone>");
    return out;
  }
};

TEST_F(SphereSweep, ReturnsEveryHitOnTheMasksLayersNearestFirst) {
  // Placed out of order along the track, with a wall on another layer in between.
  place("Far", {0, 0, 30}, EnemyLayer);
  place("Near", {0, 0, 10}, EnemyLayer);
  place("Middle", {0, 0, 20}, EnemyLayer);
  place("Wall", {0, 0, 15}, 0);
  place("EnemyVolume", {0, 0, 25}, EnemyLayer, true);
  place("Behind", {0, 0, -10}, EnemyLayer);

  const auto hits = sweep({0, 0, 0}, 1, 50, LayerMask::of(EnemyLayer));
  EXPECT_EQ(names(hits), (std::vector<std::string>{"Near", "Middle", "EnemyVolume", "Far"}));
  ASSERT_EQ(hits.size(), 4u);
  // A unit sphere meets a 1 m box at z = 10 when its centre reaches 10 - 0.5 - 1.
  EXPECT_NEAR(hits[0].distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 18.5f, 1e-3f);
  EXPECT_NEAR(hits[3].distance, 28.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);

  EXPECT_EQ(names(sweep({0, 0, 0}, 1, 50, LayerMask::of(EnemyLayer), QueryTriggers::Ignore)),
            (std::vector<std::string>{"Near", "Middle", "Far"}));
  EXPECT_EQ(names(sweep({0, 0, 0}, 1, 50, LayerMask::of(0))), std::vector<std::string>{"Wall"});
  EXPECT_EQ(names(sweep({0, 0, 0}, 1, 50, LayerMask::of(0).with(EnemyLayer))),
            (std::vector<std::string>{"Near", "Wall", "Middle", "EnemyVolume", "Far"}));
  // The distance ends the sweep: Middle is met at 18.5, Far would be at 28.5.
  EXPECT_EQ(names(sweep({0, 0, 0}, 1, 20, LayerMask::of(EnemyLayer))), (std::vector<std::string>{"Near", "Middle"}));
  EXPECT_TRUE(sweep({0, 0, 0}, 1, 50, LayerMask::none()).empty());
}

TEST_F(SphereSweep, AWideSphereTakesWhatLiesBesideItsLineAndColliderShapesCount) {
  // The sealing attack's sweep: radius 20 from the player, 50 ahead.
  place("Beside", {20.4f, 0, 10}, EnemyLayer);  // near face at 19.9: inside the sphere's reach
  place("TooFar", {21, 0, 10}, EnemyLayer);     // near face at 20.5
  const auto wide = sweep({0, 0, 0}, 20, 50, LayerMask::of(EnemyLayer));
  EXPECT_EQ(names(wide), std::vector<std::string>{"Beside"});

  engine->world().destroy(*find("Beside"));
  engine->runFrame(HeadlessRunner::DefaultFrameSeconds);
  EXPECT_FALSE(wide[0].collider.alive());  // the handle reads empty once the collider is gone
  world().destroy(*find("TooFar"));
  engine->runFrame(HeadlessRunner::DefaultFrameSeconds);

  // Head on at unit radius: a ball of radius 0.5, an upright capsule of radius 0.5, and a
  // 1 m box turned 45 degrees, whose vertical edge points at the sweep (0.7071 m out).
  place<SphereCollider>("Ball", {0, 0, 10}, EnemyLayer);
  place<CapsuleCollider>("Capsule", {3, 0, 20}, EnemyLayer);
  place("Diamond", {-3, 0, 30}, EnemyLayer).setEulerAngles({0, 45, 0});
  EXPECT_NEAR(sweep({0, 0, 0}, 1, 50, LayerMask::of(EnemyLayer))[0].distance, 8.5f, 1e-3f);
  EXPECT_NEAR(sweep({3, 0, 0}, 1, 50, LayerMask::of(EnemyLayer))[0].distance, 18.5f, 1e-3f);
  const auto diamond = sweep({-3, 0, 0}, 1, 50, LayerMask::of(EnemyLayer));
  ASSERT_EQ(names(diamond), std::vector<std::string>{"Diamond"});
  EXPECT_NEAR(diamond[0].distance, 30 - 0.70711f - 1, 1e-3f);
}

TEST_F(SphereSweep, WhatTouchesAtTheStartIsAtDistanceZeroAndSwitchedOffCollidersAreMissed) {
  place("Overlapping", {0, 0, 0.5f}, EnemyLayer);
  place("Off", {0, 0, 5}, EnemyLayer).get<BoxCollider>()->setEnabled(false);
  place("Hidden", {0, 0, 6}, EnemyLayer).setActive(false);
  const auto hits = sweep({0, 0, 0}, 1, 10, LayerMask::of(EnemyLayer));
  ASSERT_EQ(names(hits), std::vector<std::string>{"Overlapping"});
  EXPECT_EQ(hits[0].distance, 0);
  // A zero direction or a negative distance sweeps nothing.
  EXPECT_TRUE(engine->physics().sphereSweepAll({0, 0, 0}, 1, {0, 0, 0}, 10, LayerMask::all()).empty());
  EXPECT_TRUE(engine->physics().sphereSweepAll({0, 0, 0}, 1, {0, 0, 1}, -1, LayerMask::all()).empty());
}

TEST_F(SphereSweep, ReadsCollidersWhereTheyStandAtTheCall) {
  Object& enemy = place("Enemy", {0, 0, 100}, EnemyLayer);
  engine->runFrame(HeadlessRunner::DefaultFrameSeconds);
  enemy.setPosition({0, 0, 10});  // moved since the last step
  EXPECT_EQ(names(sweep({0, 0, 0}, 1, 50, LayerMask::of(EnemyLayer))), std::vector<std::string>{"Enemy"});
}

}  // namespace
}  // namespace sr::test
