// Slow motion of an encounter, switched in one step by the time scaler: the character's and
// the clones' animations, the enemies of the current group and the container's speed, all
// at a quarter; and back. Game time itself never slows.
#include "engine/animation/animator.h"
#include "game/combat/enemy.h"
#include "game/player/player_clone.h"
#include "tests/game/movement/runner_fixture.h"

namespace sr::test {
namespace {

class TimeScalerTest : public RunnerTest {
 protected:
  void SetUp() override {
    Level level;
    level.objects = R"(, {"name": "Group", "children": [)" + enemy("Enemy 1") + ", " + enemy("Enemy 2") + "]}";
    bootRunnerLevel(level);
    // Two clones ride under the agent parent, as a gate leaves them.
    for (const char* name : {"Clone 1", "Clone 2"}) {
      Object& clone = engine->world().create(name, find("Container/Agents"));
      clone.add<game::PlayerClone>().animator = &clone.add<Animator>();
    }
    attack()->enemiesParent = find("Group");
  }
  static std::string enemy(const std::string& name) {
    return model(name, "Enemy", R"({"type": "Enemy", "animator": "Group/)" + name + R"("})", "brakka");
  }

  game::TimeScaler& scaler() { return *game::TimeScaler::instance(*engine); }
  float speedOf(const std::string& path) { return find(path)->get<Animator>()->speed(); }
  // Every affected speed, in one list: the character, the clones, the enemies, the runner.
  std::vector<float> speeds() {
    return {speedOf(PlayerPath), speedOf("Container/Agents/Clone 1"), speedOf("Container/Agents/Clone 2"),
            speedOf("Group/Enemy 1"), speedOf("Group/Enemy 2"), runnerMove().speed};
  }
};

TEST_F(TimeScalerTest, ScaleDownSlowsEverythingToAQuarterAndScaleUpRestoresIt) {
  EXPECT_EQ(scaler().endScale, 0.25f);
  startRun();
  scaler().scaleDown();
  EXPECT_EQ(speeds(), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 5}));
  // The container moves at its slowed speed; game time runs at its normal pace.
  const float z = container().position().z;
  const double t = engine->clock().gameTime();
  runner->runSeconds(1);
  EXPECT_NEAR(engine->clock().gameTime() - t, 1.0, 1e-4);
  EXPECT_NEAR(container().position().z - z, 5, 1e-3);

  scaler().scaleUp();
  EXPECT_EQ(speeds(), (std::vector<float>{1, 1, 1, 1, 1, 20}));
}

TEST_F(TimeScalerTest, ScaleUpWithoutScaleDownSetsTheNormalSpeeds) {
  scaler().scaleUp();
  EXPECT_EQ(speeds(), (std::vector<float>{1, 1, 1, 1, 1, 20}));
}

TEST_F(TimeScalerTest, TheFactorIsTheScenesAndTheOperationsAreBindable) {
  scaler().endScale = 0.5f;
  EXPECT_TRUE(invokeOperation(scaler(), "ScaleDown", {}, engine->log()));
  EXPECT_EQ(speeds(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 10}));
  EXPECT_TRUE(invokeOperation(scaler(), "ScaleUp", {}, engine->log()));
  EXPECT_EQ(speeds(), (std::vector<float>{1, 1, 1, 1, 1, 20}));
}

TEST_F(TimeScalerTest, AGroupAlreadyDestroyedLeavesOnlyThePlayerItsClonesAndTheRunnerSlowed) {
  engine->world().destroy(*find("Group"));
  frame(1.0f / 60);
  ASSERT_FALSE(attack()->enemiesParent.alive());
  scaler().scaleDown();
  EXPECT_EQ(speedOf(PlayerPath), 0.25f);
  EXPECT_EQ(speedOf("Container/Agents/Clone 2"), 0.25f);
  EXPECT_EQ(runnerMove().speed, 5.0f);
}

TEST_F(TimeScalerTest, AGroupMemberWithoutAnEnemyIsReportedAndTheOthersSlow) {
  engine->world().create("Stray", find("Group"));
  scaler().scaleDown();
  EXPECT_EQ(speedOf("Group/Enemy 2"), 0.25f);
  EXPECT_TRUE(engine->log().contains("TimeScaler: Group/Stray in the enemy group carries no Enemy"));
}

// ---- the container

TEST_F(TimeScalerTest, TheContainerRestoresTheSpeedItHadAtCreation) {
  game::MainContainer& c = mainContainer();
  EXPECT_EQ(game::MainContainer::instance(*engine), &c);
  EXPECT_EQ(c.runner.get(), &runnerMove());
  EXPECT_EQ(c.originalSpeed(), 20.0f);
  c.speedDown(0.25f);
  EXPECT_EQ(runnerMove().speed, 5.0f);
  runnerMove().speed = 0;  // an agents' attack stops the runner
  c.speedDown(0.5f);       // scales the original, not what the runner has now
  EXPECT_EQ(runnerMove().speed, 10.0f);
  runnerMove().speed = 3;
  c.resetSpeed();
  EXPECT_EQ(runnerMove().speed, 20.0f);
  EXPECT_EQ(c.originalSpeed(), 20.0f);
}

TEST_F(TimeScalerTest, DestroyAllAgentsRemovesEveryChildOfTheAgentParentAtTheEndOfTheFrame) {
  Object& agents = *find("Container/Agents");
  ASSERT_EQ(agents.childCount(), 2);
  EXPECT_TRUE(invokeOperation(mainContainer(), "DestroyAllAgents", {}, engine->log()));
  EXPECT_EQ(agents.childCount(), 2);  // the count holds until the frame ends
  frame(1.0f / 60);
  EXPECT_EQ(agents.childCount(), 0);
  mainContainer().destroyAllAgents();  // none left: nothing happens
  frame(1.0f / 60);
  EXPECT_EQ(agents.childCount(), 0);
  EXPECT_NE(find("Container/Steering/Player"), nullptr);
}

}  // namespace
}  // namespace sr::test
