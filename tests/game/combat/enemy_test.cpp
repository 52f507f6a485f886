// An enemy's death at the hands of the attacking character: its collider goes off at once, it
// is knocked back along its facing (never far to the side) and up, the direction is logged,
// and its object is removed half a second of game time later, not before.
#include "game/combat/enemy.h"
#include "engine/runtime/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_body.h"
#include "platform/headless/headless_runner.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

using game::Enemy;

class EnemyKill : public EngineTest {
 protected:
  EnemyKill() { engine->registry().add<Enemy>(); }

  // An enemy turned `yawDegrees` about the up axis, with a trigger box and a free body that
  // nothing else pushes (no gravity), so its velocity shows the knock-back alone.
  Enemy& makeEnemy(float yawDegrees, bool withBody = true) {
    Object& o = world().create("Enemy");
    o.setTag("Enemy");
    o.setRotation(Quat::fromEuler(0, yawDegrees, 0));
    o.add<BoxCollider>().isTrigger = true;
    if (withBody) {
      PhysicsBody& body = o.add<PhysicsBody>();
      body.kinematic = false;
      body.gravityScale = 0;
    }
    return o.add<Enemy>();
  }
};

struct KnockCase {
  const char* name;
  float yawDegrees;
  Vec3 velocity;  // forceAmount 10, mass 1: -10 x (clamp(f.x, -0.1, 0.1), -0.1, f.z)
  const char* logged;
};
class EnemyKnockBack : public EnemyKill, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(EnemyKnockBack, BackAlongItsFacingUpAndAtMostATenthToTheSide) {
  const KnockCase& c = GetParam();
  Enemy& enemy = makeEnemy(c.yawDegrees);
  frames(1);
  enemy.kill();
  EXPECT_FALSE(enemy.get<BoxCollider>()->enabled());
  const Vec3 v = enemy.get<PhysicsBody>()->velocity;
  EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
  EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
  EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
  const std::string& line = engine->log().captured().back();  // after the game time
  EXPECT_EQ(line.substr(line.find(' ') + 1), c.logged);
}

void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Facings, EnemyKnockBack,
                         ::testing::Values(KnockCase{"AlongTheTrack", 0, {0, 1, -10}, "(0.00, -0.10, 1.00)"},
                                           KnockCase{"TowardsTheCharacter", 180, {0, 1, 10}, "(0.00, -0.10, -1.00)"},
                                           KnockCase{"SidewaysIsLimited", 90, {-1, 1, 0}, "(0.10, -0.10, 0.00)"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(EnemyKill, TheObjectGoesHalfASecondLaterAndABodilessEnemyStillDies) {
  Enemy& enemy = makeEnemy(0, false);
  frames(1);
  const ObjectHandle handle(&enemy.object());
  enemy.kill();
  const int framesToRemoval = static_cast<int>(Enemy::RemoveDelaySeconds / HeadlessRunner::DefaultFrameSeconds);
  frames(framesToRemoval - 2);
  EXPECT_NE(handle.get(), nullptr);
  frames(4);
  EXPECT_EQ(handle.get(), nullptr);
}

}  // namespace
}  // namespace sr::test
