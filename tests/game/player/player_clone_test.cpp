// The character's clones: each copies the character's world rotation every frame, wherever it
// stands; its part of the sword and turnado attacks; the end of an attack; and a clone made
// while slow motion is on keeps its normal pace until the next change.
#include "tests/game/player/player_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

constexpr const char* CloneSword = "Container/Agents/Clone 1/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword";

class PlayerCloneTest : public PlayerTest {
 protected:
  game::PlayerClone* clone1() { return probe<game::PlayerClone>("Container/Agents/Clone 1"); }
  ParticleEmitter* cloneEffect(const std::string& name) {
    return probe<ParticleEmitter>("Container/Agents/Clone 1/" + name);
  }
  static bool sameRotation(Quat a, Quat b) { return std::abs(dot(a, b)) > 1 - 1e-6f; }
};

TEST_F(PlayerCloneTest, EveryCloneTakesTheCharactersRotationInTheSameFrame) {
  loadLevel();
  find("Container/Agents/Clone 1")->setPosition({-3, 0, 2});  // off to the side
  Object& body = *find(PlayerPath);
  body.setRotation(Quat::fromEuler({0, 30, 0}));
  frames(1);
  EXPECT_TRUE(sameRotation(find("Container/Agents/Clone 1")->rotation(), body.rotation()));
  EXPECT_TRUE(sameRotation(find("Container/Agents/Clone 2")->rotation(), body.rotation()));

  // With the spin on, the clones follow it frame by frame, the spin of the frame included.
  player()->turnadoAnimation();
  for (int i = 0; i < 4; ++i) {
    frames(1);
    EXPECT_TRUE(sameRotation(find("Container/Agents/Clone 1")->rotation(), body.rotation())) << "frame " << i;
  }
}

struct CloneAttack {
  const char* operation;
  const char* effect;  // the effect it plays
  const char* pose;    // the running boolean it turns on
  bool sword;
};

class CloneAttacks : public PlayerCloneTest, public ::testing::WithParamInterface<CloneAttack> {};

TEST_P(CloneAttacks, EachPlaysItsEffectAndTakesItsPose) {
  loadLevel();
  clone1()->runAnimation();
  const CloneAttack& a = GetParam();
  ASSERT_TRUE(invokeOperation(*clone1(), a.operation, {}, engine->log()));
  for (const char* e : {"Fire", "Rasengan", "Turnado", "SwordLightning", "SwordRotate"})
    EXPECT_EQ(cloneEffect(e)->isEmitting(), std::string(e) == a.effect) << e;
  Animator& animator = *cloneAnimator(1);
  EXPECT_FALSE(animator.getBool("Run"));
  EXPECT_TRUE(animator.getBool(a.pose));
  EXPECT_EQ(shown(CloneSword), a.sword);
  // The character and the other clone are not touched.
  EXPECT_FALSE(cloneAnimator(2)->getBool(a.pose));
  EXPECT_FALSE(player()->rotateAnimation);

  // The end of the attack undoes it all.
  clone1()->attackFinished();
  for (const char* e : {"Fire", "Rasengan", "Turnado", "SwordLightning", "SwordRotate"})
    EXPECT_FALSE(cloneEffect(e)->isEmitting()) << e;
  EXPECT_FALSE(shown(CloneSword));
  EXPECT_TRUE(animator.getBool("Run"));
  EXPECT_FALSE(animator.getBool(a.pose));
}

void PrintTo(const CloneAttack& c, std::ostream* os) { *os << c.operation; }
INSTANTIATE_TEST_SUITE_P(Clone, CloneAttacks,
                         ::testing::Values(CloneAttack{"SwordRotateAttack", "SwordRotate", "SwordPos", true},
                                           CloneAttack{"SwordAttack1Attack", "SwordLightning", "RunWithTorch", true},
                                           CloneAttack{"TurnadoAttack", "Turnado", "Turnado", false}),
                         [](const ::testing::TestParamInfo<CloneAttack>& p) { return std::string(p.param.operation); });

TEST_F(PlayerCloneTest, ACloneMadeDuringSlowMotionKeepsItsPaceUntilTheNextChange) {
  loadLevel();
  // The agents' template: a clone kept aside, hidden, at normal pace.
  Object& spare = engine->instantiate(*find("Container/Agents/Clone 2"), nullptr);
  spare.setActive(false);
  player()->slowMotion(true, 0.25f);
  Object& late = engine->instantiate(spare, find("Container/Agents"));
  late.setActive(true);
  Animator* lateAnimator = late.get<Animator>();
  ASSERT_NE(lateAnimator, nullptr);
  EXPECT_EQ(lateAnimator->speed(), 1.0f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 0.25f);
  player()->slowMotion(true, 0.25f);
  EXPECT_EQ(lateAnimator->speed(), 0.25f);
  player()->slowMotion(false, 0.25f);
  EXPECT_EQ(lateAnimator->speed(), 1.0f);
}

TEST_F(PlayerCloneTest, HitReactionsAndTheirOwnSlowMotion) {
  loadLevel();
  clone1()->slowMotion(true, 0.5f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 0.5f);
  clone1()->slowMotion(false, 0.5f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 1.0f);
  clone1()->hitAnimation();
  EXPECT_NE(cloneAnimator(1)->isTriggerSet("Hit1"), cloneAnimator(1)->isTriggerSet("Hit2"));
  cloneAnimator(1)->resetTrigger("Hit1");
  cloneAnimator(1)->resetTrigger("Hit2");
  attack()->isAttacking = true;
  clone1()->hitAnimation();
  EXPECT_FALSE(cloneAnimator(1)->isTriggerSet("Hit1"));
  EXPECT_FALSE(cloneAnimator(1)->isTriggerSet("Hit2"));
}

}  // namespace
}  // namespace sr::test
