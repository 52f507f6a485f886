// The encounter end to end through the headless loop: the character takes a door, runs into
// the group's volume, and the user answers (or not) on the sign buttons.
#include "engine/audio/recording_audio_output.h"
#include "tests/game/combat/combat_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

using A = game::AbilityManger::AbilityType;

class Encounter : public CombatTest {
 protected:
  void SetUp() override { loadCombatLevel(); }
  void meetGroupAfterFireDoor() {
    takeDoor(-2);
    reachGroup();
    ASSERT_TRUE(attack()->inSlowMotion);
  }
  bool allChasing() {
    for (int n = 1; n <= 3; ++n)
      if (!enemy(n) || !enemy(n)->attackToPlayer) return false;
    return true;
  }
};

TEST_F(Encounter, EnteringTheGroupsVolumeSlowsTheActionAndShowsTheThemesButtonsAndTheFirstSign) {
  meetGroupAfterFireDoor();
  EXPECT_EQ(attack()->currentAbilityStr, "123");
  EXPECT_EQ(attack()->hintNumber, 1);
  EXPECT_EQ(attack()->currentAbilityCurrentButtonNum, 1);
  EXPECT_EQ(image("Hint/Sign")->sprite, "t1");
  EXPECT_TRUE(shown("Canvas/Hint"));
  EXPECT_TRUE(shown("Canvas/TenvarSigns"));
  EXPECT_FALSE(shown("Canvas/BrakkaSigns"));
  // Slow motion on the character, its runner and the group.
  EXPECT_EQ(autoMove()->speed, 5.0f);
  EXPECT_EQ(playerAnimator()->speed(), 0.25f);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(probe<Animator>("Group/Enemy " + std::to_string(n) + "/Model")->speed(), 0.25f);
  EXPECT_EQ(attack()->encounters.started, 1);
}

TEST_F(Encounter, ThreeCorrectSignsFireTheCurrentAbility) {
  meetGroupAfterFireDoor();
  press(1);
  EXPECT_EQ(attack()->hintNumber, 2);
  EXPECT_EQ(image("Hint/Sign")->sprite, "t2");
  press(2);
  EXPECT_EQ(image("Hint/Sign")->sprite, "t3");
  const int popsBefore = engine->tweens().runningCount();
  press(3);
  EXPECT_LE(engine->tweens().runningCount(), popsBefore);  // the third sign pops nothing
  EXPECT_TRUE(engine->log().contains("CurrentAbility:Fire"));
  EXPECT_TRUE(engine->log().contains("Fire Attack"));
  EXPECT_TRUE(shown(std::string(PlayerPath) + "/Fire"));
  EXPECT_TRUE(playerAnimator()->getBool("RunWithTorch"));
  EXPECT_TRUE(player()->isAttacking);
  EXPECT_TRUE(allChasing());
  // Slow motion over: normal speeds, buttons gone, the timer full; the step stays at 3.
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);
  EXPECT_FALSE(shown("Canvas/Hint"));
  EXPECT_FLOAT_EQ(attack()->timerFill(), 1.0f);
  EXPECT_EQ(attack()->hintNumber, 3);
  EXPECT_EQ(attack()->encounters.won, 1);
  // The group runs in and dies on the attacking character; none kills it.
  runner->runSeconds(1.5);
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_EQ(find(GroupPath)->childCount(), 0);
  EXPECT_EQ(attack()->enemiesKilled, 3);
  EXPECT_EQ(countRoots("Kill"), 3);
}

TEST_F(Encounter, AWrongSignPopsTheFalseImageWithoutARefill) {
  meetGroupAfterFireDoor();
  frames(3);
  const float before = attack()->timerFill();
  press(3);  // wrong: the first sign is 1
  EXPECT_EQ(attack()->hintNumber, 1);
  EXPECT_LT(attack()->timerFill(), before);
  runner->runSeconds(0.2);  // the pop grows to full size in 0.2 s
  EXPECT_GT(find("Canvas/Hint/False")->localScale().x, 0.9f);
  EXPECT_EQ(find("Canvas/Hint/Correct")->localScale().x, 0.0f);
  // The right one within the same 0.5 s still passes step 1.
  press(1);
  EXPECT_EQ(attack()->hintNumber, 2);
  // Refilled by the press, then one frame drained.
  EXPECT_NEAR(attack()->timerFill(), 1 - 2 * runner->frameSeconds(), 1e-5);
}

TEST_F(Encounter, SignsOneSecondApartNeverSucceedAtTheDefaultSpeed) {
  meetGroupAfterFireDoor();
  press(1);
  runner->runSeconds(1.0);
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_EQ(attack()->encounters.timedOut, 1);
  EXPECT_EQ(attack()->encounters.won, 0);
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
}

TEST_F(Encounter, WhenTheTimerRunsOutTheFirstEnemyContactKillsTheCharacter) {
  meetGroupAfterFireDoor();
  const double startedAt = engine->clock().gameTime();
  while (attack()->inSlowMotion && engine->clock().gameTime() < startedAt + 2) frames(1);
  // A full timer lasts 0.5 s of game time whatever slow motion does to the animations.
  EXPECT_NEAR(engine->clock().gameTime() - startedAt, 0.5, 2 * runner->frameSeconds());
  EXPECT_TRUE(allChasing());
  EXPECT_FALSE(player()->isAttacking);
  runner->runSeconds(1.0);
  EXPECT_TRUE(manager()->playerKilled);
  EXPECT_EQ(find(GroupPath)->childCount(), 0);
  EXPECT_EQ(attack()->enemiesKilled, 0);  // removed by the death, not killed
  EXPECT_EQ(playerAnimator()->currentState(), "Die");
}

TEST_F(Encounter, WithoutADoorTheHintKnowsNoSignAndTheEncounterTimesOut) {
  reachGroup();
  ASSERT_TRUE(attack()->inSlowMotion);
  EXPECT_EQ(attack()->currentAbilityStr, "");
  EXPECT_EQ(attack()->currentAbilityCurrentButtonNum, 0);
  EXPECT_EQ(image("Hint/Sign")->sprite, "unknown");
  press(1);
  press(2);
  EXPECT_EQ(attack()->hintNumber, 1);
  runner->runSeconds(0.6);
  EXPECT_EQ(attack()->encounters.timedOut, 1);
  EXPECT_FALSE(attack()->inSlowMotion);
}

TEST_F(Encounter, TheTimerTakesTheGradientsColour) {
  meetGroupAfterFireDoor();
  runner->runSeconds(0.25);  // half drained
  const float fill = attack()->timerFill();
  ASSERT_GT(fill, 0.3f);
  ASSERT_LT(fill, 0.7f);
  EXPECT_NEAR(image("Hint")->color.r, 1 - fill, 1e-4);
  EXPECT_NEAR(image("Hint")->color.g, fill, 1e-4);
}

TEST_F(Encounter, AnEmptiedGroupEndsTheEncounterAndTheAgentsGoHalfASecondLater) {
  attack()->hintProgressSpeed = 0.5f;  // time for the agents to meet the group
  takeDoor(-2);
  // Five agents ride along; the group is brought onto them while the signs are awaited.
  game::AgentSpawner::instance(*engine)->spawnAgent(5);
  frames(10);
  ASSERT_EQ(agentCount(), 5);
  // Off to the side, so the enemies brought to them do not touch the character too.
  Object* agents = find("Container/Agents");
  for (int i = 0; i < 5; ++i) agents->child(i)->setLocalPosition({2.0f + 1.5f * static_cast<float>(i), 0, 0});
  reachGroup();
  ASSERT_TRUE(attack()->inSlowMotion);
  for (int n = 1; n <= 3; ++n) {
    Object& e = *find("Group/Enemy " + std::to_string(n));
    e.setPosition(agents->child(n - 1)->position());
    e.get<BoxCollider>()->teleported();
  }
  frames(1);  // the contacts: three agents and three enemies go at the end of this frame
  frames(1);
  EXPECT_EQ(find(GroupPath)->childCount(), 0);
  EXPECT_EQ(agentCount(), 2);
  frames(1);  // the character sees the empty group
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_LT(attack()->timerFill(), 1.0f);  // left where it was
  runner->runSeconds(0.4);
  EXPECT_EQ(agentCount(), 2);
  runner->runSeconds(0.2);
  EXPECT_EQ(agentCount(), 0);
  EXPECT_EQ(attack()->enemiesKilled, 3);
}

TEST_F(Encounter, DyingInsideTheGroupsVolumeKeepsTheDeathPose) {
  attack()->hintProgressSpeed = 100;  // times out at once
  reachGroup();
  runner->runSeconds(1.0);
  ASSERT_TRUE(manager()->playerKilled);
  // The collider went off at the death; the group heard the exit and finished the attack.
  EXPECT_FALSE(player()->isAttacking);
  EXPECT_FALSE(playerAnimator()->getBool("Run"));
  EXPECT_EQ(playerAnimator()->currentState(), "Die");
}

// The Brakka theme: its buttons and its hand-sign sprites.
class BrakkaEncounter : public CombatTest {};

TEST_F(BrakkaEncounter, ShowsItsOwnButtonsAndSprites) {
  loadCombatLevel({.gameName = "Brakka"});
  takeDoor(2);  // Rasengan: "321"
  reachGroup();
  EXPECT_TRUE(shown("Canvas/BrakkaSigns"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  EXPECT_EQ(image("Hint/Sign")->sprite, "b3");
  press(3);
  press(2);
  press(1);
  EXPECT_TRUE(engine->log().contains("CurrentAbility:Rasengan"));
  EXPECT_FALSE(shown("Canvas/BrakkaSigns"));
}

}  // namespace
}  // namespace sr::test
