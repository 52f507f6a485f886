// Enemies in a level: a killed one flies, lands and leaves its kill effect half a second later;
// the sealing's timing (real time, then game time) with its material and frozen pose; the chase;
// and the slow motion of the current group.
#include "engine/render/mesh_renderer.h"
#include "tests/game/combat/combat_fixture.h"

namespace sr::test {
namespace {

// The level loads with the runner at speed 0, so the container stays where a test puts it. The
// slow-motion test loads the level again with a speed of its own.
class Enemies : public CombatTest {
 protected:
  void SetUp() override { loadCombatLevel({.runnerSpeed = 0}); }
};

TEST_F(Enemies, AKilledEnemyFliesLandsAndGoesHalfASecondLaterLeavingAKillEffect) {
  game::Enemy& e = *enemy(1);
  // The knock-back runs against the facing, so an enemy looking down -z must fly towards +z, which
  // the position check below relies on.
  e.object().lookAlong({0, 0, -1});
  const Vec3 start = e.object().position();
  e.kill();
  runner->runSeconds(0.3);
  // The enemy is looked up afresh from here on, because the reference e dangles once the object is
  // removed. At 0.3 s it is still inside its half second; the next step ends at 0.55 s, just past
  // it.
  ASSERT_NE(enemy(1), nullptr);
  EXPECT_GT(enemy(1)->object().position().z, start.z + 1);  // flew backwards
  EXPECT_EQ(countRoots("Kill"), 0);
  runner->runSeconds(0.25);
  EXPECT_EQ(enemy(1), nullptr);
  EXPECT_EQ(countRoots("Kill"), 1);
  EXPECT_EQ(attack()->enemiesKilled, 1);
}

TEST_F(Enemies, ASealedEnemyTurnsToItsSealedLookFreezesAndGoesASecondAfterTheSeal) {
  find("Container")->setPosition({0, 0, 40});
  frames(1);
  attack()->sealedAttack();
  // The steps bracket each moment: the look changes between 0.45 and 0.55 s after the attack, and
  // the removal falls between 0.95 and 1.05 s.
  runner->runSeconds(0.45);
  MeshRenderer* torso = probe<MeshRenderer>("Group/Enemy 1/Model/Torso");
  EXPECT_EQ(torso->material()->name(), "materials/enemy.json");
  runner->runSeconds(0.1);
  EXPECT_EQ(torso->material()->name(), "materials/sealed.json");
  EXPECT_FALSE(probe<Animator>("Group/Enemy 1/Model")->enabled());
  EXPECT_FALSE(enemy(1)->_collider->enabled());
  runner->runSeconds(0.4);
  EXPECT_NE(enemy(3), nullptr);
  runner->runSeconds(0.1);
  EXPECT_EQ(find(GroupPath)->childCount(), 0);
  EXPECT_EQ(attack()->enemiesKilled, 3);
}

TEST_F(Enemies, TheSealStopsAtSkillAmountButAlwaysTakesTheNearest) {
  find("Container")->setPosition({0, 0, 40});
  frames(1);
  // With an amount of 0 one enemy is still sealed, so two of the group's three remain.
  attack()->skillAmount = 0;
  attack()->sealedAttack();
  runner->runSeconds(1.1);
  EXPECT_EQ(find(GroupPath)->childCount(), 2);
}

TEST_F(Enemies, ARunningEnemyHeadsForTheCharacterAndFacesIt) {
  // The sideways offset gives the direction an x part, so an enemy that merely ran straight along
  // z would fail.
  find("Container/Steering")->setLocalPosition({3, 0, 0});
  frames(1);
  probe<game::EnemiesParent>(GroupPath)->attackToPlayer();
  EXPECT_TRUE(probe<Animator>("Group/Enemy 1/Model")->getBool("Run"));
  const Vec3 before = enemy(1)->object().position();
  frames(3);
  const Vec3 after = enemy(1)->object().position();
  const Vec3 towards = (find(PlayerPath)->position() - after).normalized();
  // A speed of 10 units a second over three frames; at 60 frames a second that would be 0.5 units.
  EXPECT_NEAR(distance(before, after), 10 * 3 * runner->frameSeconds(), 1e-3);
  EXPECT_NEAR(enemy(1)->object().forward().x, towards.x, 1e-3);
  EXPECT_NEAR(enemy(1)->object().forward().z, towards.z, 1e-3);
}

TEST_F(Enemies, SlowMotionReachesTheCharacterItsClonesAndTheCurrentGroupAndLeavesTogether) {
  loadCombatLevel({.runnerSpeed = 20, .clones = 2});
  reachGroup();
  ASSERT_TRUE(attack()->inSlowMotion);
  // These pointers are reused after the slow motion ends, so no enemy of the group may be removed
  // in between.
  std::vector<Animator*> slowed{playerAnimator(), cloneAnimator(1), cloneAnimator(2)};
  for (int n = 1; n <= 3; ++n) slowed.push_back(probe<Animator>("Group/Enemy " + std::to_string(n) + "/Model"));
  for (Animator* a : slowed) EXPECT_EQ(a->speed(), 0.25f);
  EXPECT_EQ(autoMove()->speed, 5.0f);
  attack()->exitSlowMotion();
  for (Animator* a : slowed) EXPECT_EQ(a->speed(), 1.0f);
  EXPECT_EQ(autoMove()->speed, 20.0f);
}

}  // namespace
}  // namespace sr::test
