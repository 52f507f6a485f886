// The player character: its health and death (and the failed panel 2 s later), slow motion
// on and off for the character, the runner and the clones, the end of an encounter whose
// group emptied and the resume half a second later, the end of an attack, the run that the
// first tap starts, and the spin.
#include "game/movement/swerve_move.h"
#include "tests/game/player/player_fixture.h"

#include <cmath>
#include <limits>

namespace sr::test {
namespace {

TEST_F(PlayerTest, CreationTakesTheManagersHealthAndTheFirstTapStartsTheRun) {
  loadLevel();
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->health(), 1000.0f);
  EXPECT_TRUE(player()->rightHand);
  EXPECT_TRUE(player()->canAttack);
  EXPECT_FALSE(playerAnimator()->getBool("Run"));
  manager()->onStartGamePanelClicked();
  EXPECT_TRUE(playerAnimator()->getBool("Run"));
  frames(2);
  EXPECT_EQ(playerAnimator()->currentState(), "Run");
}

TEST_F(PlayerTest, HealthStartsAtTheScenesMaxHealth) {
  writeLevel();
  assets.write("scenes/small.json", R"({"objects": [
      {"name": "Managers", "components": [{"type": "GameManager", "maxHealth": 250}]},
      {"template": "templates/player_tenvar.json", "name": "Player", "components": [{"type": "Player"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/small.json")) << lastLog();
  EXPECT_EQ(player()->health(), 250.0f);
}

TEST_F(PlayerTest, AHiddenPlayerLeavesTheStartEvent) {
  loadLevel();
  EXPECT_EQ(manager()->gameStartEvent.subscriberCount(), 1);
  find(PlayerPath)->setActive(false);
  EXPECT_FALSE(manager()->gameStartEvent.hasSubscribers());
  manager()->onStartGamePanelClicked();  // a start without subscribers still starts
  EXPECT_TRUE(manager()->gameStarted());
  EXPECT_FALSE(playerAnimator()->getBool("Run"));
}

// ---- health and death

struct HealthWrite {
  const char* name;
  float value;
  bool dies;
};

class PlayerHealth : public PlayerTest, public ::testing::WithParamInterface<HealthWrite> {};

TEST_P(PlayerHealth, OnlyAWriteOfZeroOrLessKills) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  attack()->enemiesParent = find("Group");
  frames(1);
  player()->setHealth(GetParam().value);
  EXPECT_EQ(player()->health(), GetParam().value);
  EXPECT_EQ(manager()->playerKilled, GetParam().dies);
  frames(1);
  EXPECT_EQ(groupCount(), GetParam().dies ? 0 : 3);
  EXPECT_EQ(agentCount(), GetParam().dies ? 0 : 2);
  frames(2);
  EXPECT_EQ(playerAnimator()->currentState() == "Die", GetParam().dies) << playerAnimator()->currentState();
  runner->runSeconds(2.1);
  EXPECT_EQ(shown("Canvas/FailedPanel"), GetParam().dies);
}

void PrintTo(const HealthWrite& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Writes, PlayerHealth,
                         ::testing::Values(HealthWrite{"Zero", 0.0f, true}, HealthWrite{"NegativeZero", -0.0f, true},
                                           HealthWrite{"Negative", -1.0f, true},
                                           HealthWrite{"MinusInfinity", -std::numeric_limits<float>::infinity(), true},
                                           HealthWrite{"Tiny", std::numeric_limits<float>::denorm_min(), false},
                                           HealthWrite{"One", 1.0f, false}, HealthWrite{"AboveMax", 5000.0f, false}),
                         [](const ::testing::TestParamInfo<HealthWrite>& p) { return p.param.name; });

TEST_F(PlayerTest, DeathClearsTheLastGroupAndTheClonesAndShowsTheFailedPanelTwoSecondsLater) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  EXPECT_FALSE(shown("Canvas/FailedPanel"));  // the HUD hides it at creation
  EXPECT_TRUE(shown("Canvas/FinalEnemyPanel"));
  attack()->enemiesParent = find("Group");
  frames(3);

  const double diedAt = engine->clock().gameTime();
  player()->setHealth(0);
  EXPECT_TRUE(manager()->playerKilled);
  EXPECT_TRUE(playerAnimator()->isTriggerSet("Die"));
  // Destruction waits for the end of the frame: the loop saw every member.
  EXPECT_EQ(groupCount(), 3);
  frames(1);
  EXPECT_EQ(groupCount(), 0);
  EXPECT_NE(find("Group"), nullptr);  // the group's own object stays
  EXPECT_EQ(agentCount(), 0);
  EXPECT_TRUE(KillRecorder::killed().empty());  // removed, not killed

  double shownAt = -1;
  while (shownAt < 0 && engine->clock().gameTime() < diedAt + 3) {
    frames(1);
    if (shown("Canvas/FailedPanel")) shownAt = engine->clock().gameTime();
  }
  ASSERT_GE(shownAt, 0) << "the failed panel never came";
  EXPECT_GE(shownAt - diedAt, 2.0 - 1e-6);
  EXPECT_LT(shownAt - diedAt, 2.0 + runner->frameSeconds() + 1e-6);
  EXPECT_FALSE(shown("Canvas/FinalEnemyPanel"));
  EXPECT_TRUE(manager()->playerKilled);  // for the rest of the level
}

TEST_F(PlayerTest, EveryLethalWriteRunsTheWholeDeathAgain) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  player()->setHealth(0);
  runner->runSeconds(1.0);
  player()->setHealth(-5);  // a second panel call, 2 s after this one
  runner->runSeconds(1.05);
  ASSERT_TRUE(shown("Canvas/FailedPanel"));
  find("Canvas/FailedPanel")->setActive(false);
  runner->runSeconds(0.9);
  EXPECT_FALSE(shown("Canvas/FailedPanel"));
  runner->runSeconds(0.1);
  EXPECT_TRUE(shown("Canvas/FailedPanel"));
}

TEST_F(PlayerTest, DeathBeforeAnyEncounterOrAfterItsGroupIsGone) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  player()->setHealth(0);  // no group yet
  frames(1);
  EXPECT_EQ(groupCount(), 3);
  EXPECT_EQ(agentCount(), 0);

  attack()->enemiesParent = find("Group");
  engine->world().destroy(*find("Group"));
  frames(1);
  player()->setHealth(0);  // the group's object no longer exists
  frames(1);
  EXPECT_TRUE(manager()->playerKilled);
}

// ---- slow motion

TEST_F(PlayerTest, SlowMotionScalesTheCharacterTheClonesAndTheRunnerAndRestoresThem) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  ASSERT_EQ(autoMove()->speed, 20.0f);

  player()->slowMotion(true, 0.25f);
  EXPECT_EQ(playerAnimator()->speed(), 0.25f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 0.25f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 0.25f);
  EXPECT_EQ(autoMove()->speed, 5.0f);

  // Off restores the speeds the container had when it was created, whatever came between.
  autoMove()->speed = 0;
  player()->slowMotion(false, 0.25f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 1.0f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 1.0f);
  EXPECT_EQ(autoMove()->speed, 20.0f);

  // A factor other than the time scaler's, and off without on: normal speeds.
  player()->slowMotion(true, 0.5f);
  EXPECT_EQ(autoMove()->speed, 10.0f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 0.5f);
  player()->slowMotion(false, 0.5f);
  player()->slowMotion(false, 0.5f);
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);
}

TEST_F(PlayerTest, SlowMotionReachesTheClonesThereAreNow) {
  loadLevel();
  engine->world().destroy(*find("Container/Agents/Clone 1"));
  frames(1);
  player()->slowMotion(true, 0.25f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 0.25f);
  // An agent without a clone component is a scene fault: reported once, the rest go on.
  Object& stray = engine->world().create("Stray", find("Container/Agents"));
  player()->slowMotion(false, 0.25f);
  player()->slowMotion(true, 0.25f);
  EXPECT_EQ(cloneAnimator(2)->speed(), 0.25f);
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    if (line.find("Container/Agents/Stray under the agent parent carries no PlayerClone") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  (void)stray;
}

// ---- the end of an emptied encounter and the resume

TEST_F(PlayerTest, AnEmptiedEncounterEndsInTheSameFrameAndResumesHalfASecondLater) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  enterEncounter();
  manager()->setMainContainerStopped(true);  // as a clip's Stop event would
  ASSERT_TRUE(shown("Canvas/Hint"));
  ASSERT_TRUE(shown("Canvas/TenvarSigns"));
  ASSERT_EQ(autoMove()->speed, 5.0f);

  // Agents remove the members one by one; the encounter waits while any is left.
  engine->world().destroy(*find("Group/Enemy 1"));
  engine->world().destroy(*find("Group/Enemy 2"));
  frames(2);
  EXPECT_TRUE(attack()->inSlowMotion);
  engine->world().destroy(*find("Group/Enemy 3"));
  frames(1);  // gone at the end of this frame
  EXPECT_TRUE(attack()->inSlowMotion);

  frames(1);  // the player sees the empty group
  const double endedAt = engine->clock().gameTime();
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_FALSE(shown("Canvas/Hint"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 1.0f);
  EXPECT_TRUE(playerAnimator()->getBool("Run"));
  // The timer keeps the fill the encounter left; only ExitSlowMotion refills it.
  EXPECT_FLOAT_EQ(probe<Image>("Canvas/Hint")->fillAmount(), 0.4f);
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_EQ(agentCount(), 2);

  while (manager()->mainContainerStopped() && engine->clock().gameTime() < endedAt + 1) frames(1);
  const double resumedAt = engine->clock().gameTime();
  EXPECT_GE(resumedAt - endedAt, 0.5 - 1e-6);
  EXPECT_LT(resumedAt - endedAt, 0.5 + runner->frameSeconds() + 1e-6);
  EXPECT_FALSE(manager()->mainContainerStopped());
  frames(1);
  EXPECT_EQ(agentCount(), 0);
  EXPECT_FALSE(attack()->inSlowMotion);
}

TEST_F(PlayerTest, NoEncounterEndWithoutSlowMotionOrWithoutAGroup) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  // An empty group after the input phase is over: nothing to end.
  attack()->enemiesParent = find("Canvas/FailedPanel");  // an object without children
  attack()->inSlowMotion = false;
  manager()->setMainContainerStopped(true);
  runner->runSeconds(1.0);
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_EQ(agentCount(), 2);

  // Slow motion with a group that is itself gone: the time scaler's business, not the player's.
  attack()->enemiesParent = find("Group");
  attack()->inSlowMotion = true;
  attack()->hintProgressSpeed = 0;  // no timeout either
  engine->world().destroy(*find("Group"));
  runner->runSeconds(1.0);
  EXPECT_TRUE(attack()->inSlowMotion);
  EXPECT_TRUE(manager()->mainContainerStopped());
}

TEST_F(PlayerTest, ResumePlayHidesTheButtonsAndRunsAgainAfterHalfASecond) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  enterEncounter();
  manager()->setMainContainerStopped(true);
  player()->swordPosAnimation();
  ASSERT_TRUE(invokeOperation(*player(), "ResumePlay", {}, engine->log()));
  EXPECT_FALSE(shown("Canvas/Hint"));
  runner->runSeconds(0.45);
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_TRUE(player()->rotateAnimation);
  runner->runSeconds(0.1);
  EXPECT_FALSE(manager()->mainContainerStopped());
  EXPECT_FALSE(player()->rotateAnimation);
  frames(1);
  EXPECT_EQ(agentCount(), 0);
}

TEST_F(PlayerTest, TheResumeEndsWithTheCharacter) {
  loadLevel();
  manager()->setMainContainerStopped(true);
  player()->resumePlay();
  engine->world().destroy(*find(PlayerPath));
  runner->runSeconds(1.0);
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_EQ(agentCount(), 2);
}

TEST_F(PlayerTest, TheSignButtonsAreTheActiveThemesAndExitSlowMotionRefillsTheTimer) {
  loadLevel();
  // Hidden at the attack manager's creation: the hint and this theme's signs only.
  EXPECT_FALSE(shown("Canvas/Hint"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  EXPECT_TRUE(shown("Canvas/BrakkaSigns"));
  enterEncounter();
  EXPECT_TRUE(shown("Canvas/Hint"));
  EXPECT_TRUE(shown("Canvas/TenvarSigns"));
  ASSERT_EQ(autoMove()->speed, 5.0f);

  attack()->exitSlowMotion();
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_FLOAT_EQ(probe<Image>("Canvas/Hint")->fillAmount(), 1.0f);
  EXPECT_FALSE(shown("Canvas/Hint"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);

  manager()->gameName = game::GameName::Brakka;
  attack()->activeAttackButtons(true);
  EXPECT_TRUE(shown("Canvas/BrakkaSigns"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  attack()->activeAttackButtons(false);
  EXPECT_FALSE(shown("Canvas/BrakkaSigns"));
}

// ---- the end of an attack

TEST_F(PlayerTest, AttackFinishedEndsTheEffectsAndTheClonesAttackAndRunsAgain) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  player()->isAttacking = true;
  find(std::string(PlayerPath) + "/Fire")->setActive(true);
  find(std::string(PlayerPath) + "/Rasengan")->setActive(true);
  for (const char* e : {"Turnado", "SwordRotate", "SwordAttack1", "Shuriken", "ShadowClone", "AddAbility"}) effect(e)->play();
  player()->turnadoAnimation();
  player()->swordPosAnimation();
  probe<game::PlayerClone>("Container/Agents/Clone 1")->swordRotateAttack();
  probe<ParticleEmitter>("Container/Agents/Clone 2/Fire")->play();
  frames(1);
  ASSERT_TRUE(effect("Fire")->isEmitting());  // shown: started by itself
  ASSERT_TRUE(shown("Container/Agents/Clone 1/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword"));

  ASSERT_TRUE(invokeOperation(*player(), "AttackFinished", {}, engine->log()));
  EXPECT_FALSE(player()->isAttacking);
  EXPECT_FALSE(shown(std::string(PlayerPath) + "/Fire"));
  EXPECT_FALSE(shown(std::string(PlayerPath) + "/Rasengan"));
  for (const char* e : {"Turnado", "SwordRotate", "SwordAttack1", "Shuriken"}) EXPECT_FALSE(effect(e)->isEmitting()) << e;
  // The shadow-clone and new-ability effects are left to finish on their own.
  EXPECT_TRUE(effect("ShadowClone")->isEmitting());
  EXPECT_TRUE(effect("AddAbility")->isEmitting());
  EXPECT_FALSE(shown(ModelSword));
  EXPECT_FALSE(player()->rotateAnimation);
  EXPECT_TRUE(playerAnimator()->getBool("Run"));
  EXPECT_FALSE(playerAnimator()->getBool("Turnado"));
  EXPECT_FALSE(playerAnimator()->getBool("SwordPos"));
  // Each clone has finished its attack too.
  EXPECT_FALSE(shown("Container/Agents/Clone 1/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword"));
  EXPECT_FALSE(probe<ParticleEmitter>("Container/Agents/Clone 2/Fire")->isEmitting());
  EXPECT_TRUE(cloneAnimator(1)->getBool("Run"));
  EXPECT_FALSE(cloneAnimator(1)->getBool("SwordPos"));
}

// ---- the spin

TEST_F(PlayerTest, TheSpinTurnsAtAThousandDegreesASecondOfGameTimeAlsoInSlowMotion) {
  loadLevel();
  manager()->onStartGamePanelClicked();
  frames(1);
  Object& body = *find(PlayerPath);
  const float dt = runner->frameSeconds();
  player()->turnadoAnimation();
  player()->slowMotion(true, 0.25f);  // animations slowed, the spin not
  const Quat before = body.rotation();
  frames(3);
  const Quat expected = before * Quat::fromEuler({0, 3 * game::Player::ROTATE_SPEED * dt, 0});
  EXPECT_NEAR(std::abs(dot(body.rotation(), expected)), 1.0f, 1e-5f);

  // RunAnimation stops it where it is.
  player()->runAnimation();
  const Quat stopped = body.rotation();
  frames(3);
  EXPECT_NEAR(std::abs(dot(body.rotation(), stopped)), 1.0f, 1e-6f);
}

// The steering turns the character to the side it steers to, except while the character
// attacks with one of the two abilities that spin it: then the spin owns its rotation.
struct SpinCase {
  const char* name;
  bool attacking;
  game::AbilityManger::AbilityType ability;
  bool spinKeepsTheTurn;
};

class SpinException : public PlayerTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinException, OnlyASpinningAttackKeepsTheSteeringOffTheRotation) {
  using Ability = game::AbilityManger::AbilityType;
  loadLevel("", R"({"type": "SwerveMove"})");
  const SpinCase& c = GetParam();
  manager()->onStartGamePanelClicked();
  game::AbilityManger::instance(*engine)->addAbility(c.ability);
  frames(1);
  player()->isAttacking = c.attacking;
  if (c.ability == Ability::Turnado) player()->turnadoAnimation();
  if (c.ability == Ability::SwordRotate) player()->swordPosAnimation();
  auto* steering = probe<game::SwerveMove>("Container/Steering");
  steering->onSwipe("Right");  // a full push to the right

  Object& body = *find(PlayerPath);
  const Quat start = body.rotation();
  const float startX = find("Container/Steering")->position().x;
  const int frameCount = 5;
  frames(frameCount);
  EXPECT_GT(find("Container/Steering")->position().x, startX);  // it still slides sideways
  if (c.spinKeepsTheTurn) {
    const float spun = frameCount * game::Player::ROTATE_SPEED * runner->frameSeconds();
    const Quat expected = start * Quat::fromEuler({0, spun, 0});
    EXPECT_NEAR(std::abs(dot(body.rotation(), expected)), 1.0f, 1e-5f);
  } else {
    // The steering's yaw, with this frame's spin (if any) on top.
    const float spin = player()->rotateAnimation ? game::Player::ROTATE_SPEED * runner->frameSeconds() : 0;
    const Quat expected = Quat::fromEuler({0, steering->moveX * game::SwerveMove::TurnDegreesPerMoveX + spin, 0});
    EXPECT_NEAR(std::abs(dot(body.rotation(), expected)), 1.0f, 1e-5f);
  }
}

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(
    Steering, SpinException,
    ::testing::Values(SpinCase{"AttackingWithTurnado", true, game::AbilityManger::AbilityType::Turnado, true},
                      SpinCase{"AttackingWithSwordRotate", true, game::AbilityManger::AbilityType::SwordRotate, true},
                      SpinCase{"AttackingWithFire", true, game::AbilityManger::AbilityType::Fire, false},
                      SpinCase{"TurnadoButNotAttacking", false, game::AbilityManger::AbilityType::Turnado, false}),
    [](const ::testing::TestParamInfo<SpinCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sr::test
