// Shadow-clone agents: gates make 50 each pass, a shadow-clone ability skillAmount; a spawn
// settles every agent into running after 0.1 s; each agent takes out one enemy, and one enemy
// costs one agent however many touch it.
#include "engine/navigation/navigation_agent.h"
#include "game/combat/shadow_clone_agent.h"
#include "tests/game/combat/combat_fixture.h"

namespace sr::test {
namespace {

// Brings agents in through gates, the spawner or the clone ability, then checks counts, animator
// state and leftover effects a few frames later. The helpers put enemies on agents by hand, so
// contacts come from the next physics step. They dereference what find() returns, so a level must
// be loaded first.
class Agents : public CombatTest {
 protected:
  Object& agent(int i) { return *find("Container/Agents")->child(i); }
  // Puts enemy `n` where agent `i` stands, for the next physics step.
  void enemyOnto(int n, int i) {
    Object& e = *find("Group/Enemy " + std::to_string(n));
    e.setPosition(agent(i).position());
    e.get<BoxCollider>()->teleported();
  }
  // At 1.5 m apart (x 2, 3.5, 5) an enemy placed on one agent cannot touch the next: half of its
  // 0.8 m box plus half of the agent's 0.6 m box is 0.7 m. Starting at 2 keeps those enemies off
  // the character as well.
  void spreadAgents() {
    for (int i = 0; i < agentCount(); ++i) agent(i).setLocalPosition({2.0f + 1.5f * static_cast<float>(i), 0, 0});
  }
};

TEST_F(Agents, AGatePassMakesFiftyAndTwoPassesAHundred) {
  loadCombatLevel({.runnerSpeed = 0, .gate = true});
  containerTo(40);
  frames(1);
  EXPECT_EQ(agentCount(), 50);
  // Backing out to z 30 leaves the gate's box, so the return counts as a new entry.
  containerTo(30);
  containerTo(40);
  frames(1);
  EXPECT_EQ(agentCount(), 100);
  for (int i = 0; i < agentCount(); ++i) {
    const Vec3 p = agent(i).localPosition();
    EXPECT_LE(p.x * p.x + p.z * p.z, 1 + 1e-4) << i;
    EXPECT_GE(p.z, 0) << i;  // never behind the agent parent
  }
}

TEST_F(Agents, ASpawnSettlesEveryAgentIntoRunningAfterATenthOfASecond) {
  loadCombatLevel({.runnerSpeed = 0});
  game::AgentSpawner& spawner = *game::AgentSpawner::instance(*engine);
  spawner.spawnAgent(3);
  // Navigation is on right after the spawn, so the off state checked below is a real change.
  EXPECT_TRUE(agent(0).get<NavigationAgent>()->enabled());
  runner->runSeconds(0.15);
  spawner.spawnAgent(2);  // the earlier ones are set again too
  runner->runSeconds(0.15);
  ASSERT_EQ(agentCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(agent(i).get<NavigationAgent>()->enabled()) << i;
    EXPECT_TRUE(agent(i).get<Animator>()->getBool("Run")) << i;
    EXPECT_FALSE(agent(i).get<Animator>()->getBool("Idle")) << i;
  }
  // Zero and negative amounts must add nothing; the five frames would let a late spawn show up.
  spawner.spawnAgent(0);
  spawner.spawnAgent(-3);
  frames(5);
  EXPECT_EQ(agentCount(), 5);
}

// `name` becomes the test's suffix, so it must be unique and use only characters a test name
// allows.
struct ShadowCloneCase {
  const char* name;
  const char* gameName;
  float doorX;  // the door taken
  int skillAmount;
  int agents;
};

class ShadowCloneAbility : public Agents, public ::testing::WithParamInterface<ShadowCloneCase> {};

TEST_P(ShadowCloneAbility, SpawnsSkillAmountAgents) {
  const ShadowCloneCase& c = GetParam();
  loadCombatLevel({.gameName = c.gameName,
                   .extraObjects = R"(, {"name": "CloneDoors", "position": [0, 0, 30], "children": [
      {"name": "Door", "components": [{"type": "Door", "abilityType": ")" +
                                   std::string(std::string(c.gameName) == "Tenvar" ? "TenvarShadowClone" : "BrakkaShadowClone") +
                                   R"("}, {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [3, 3, 0.4]}]}]})"});
  attack()->skillAmount = c.skillAmount;
  containerTo(30);
  reachGroup();
  for (int sign : {1, 3, 2}) press(sign);  // "132" in both themes
  EXPECT_TRUE(effect("ShadowClone")->isEmitting());
  runner->runSeconds(0.05);  // the charge into the group begins; the agents arrive at once
  EXPECT_EQ(agentCount(), c.agents);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// a failure then prints the case's name instead of its raw bytes.
void PrintTo(const ShadowCloneCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Themes, ShadowCloneAbility,
                         ::testing::Values(ShadowCloneCase{"TenvarFive", "Tenvar", 0, 5, 5},
                                           ShadowCloneCase{"BrakkaFive", "Brakka", 0, 5, 5},
                                           ShadowCloneCase{"NoneAtZero", "Tenvar", 0, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Agents, EachAgentTakesOutOneEnemyAndBothLeaveAKillEffect) {
  loadCombatLevel({.runnerSpeed = 0});
  game::AgentSpawner::instance(*engine)->spawnAgent(3);
  // Past the 0.1 s settling, so navigation is already off when the agents are placed by hand.
  runner->runSeconds(0.2);
  spreadAgents();
  for (int n = 1; n <= 3; ++n) enemyOnto(n, n - 1);
  frames(2);
  EXPECT_EQ(find(GroupPath)->childCount(), 0);
  EXPECT_EQ(agentCount(), 0);
  // Three enemies and three agents leave one effect each, counted within the puff's 0.3 s life.
  EXPECT_EQ(countRoots("Kill"), 6);
  EXPECT_EQ(attack()->enemiesKilled, 3);
}

TEST_F(Agents, TwoAgentsOnOneEnemyCostOneAgent) {
  loadCombatLevel({.runnerSpeed = 0});
  game::AgentSpawner::instance(*engine)->spawnAgent(2);
  runner->runSeconds(0.2);
  // The enemy at x 3 spans 2.6 to 3.4; the agents span 2.7 to 3.3 and 3.0 to 3.6.
  agent(0).setLocalPosition({3, 0, 0});
  agent(1).setLocalPosition({3.3f, 0, 0});  // both within the enemy's box
  enemyOnto(1, 0);
  frames(2);
  EXPECT_EQ(find(GroupPath)->childCount(), 2);
  EXPECT_EQ(agentCount(), 1);
  EXPECT_EQ(attack()->enemiesKilled, 1);
}

TEST_F(Agents, AgentsFaceTheWayTheCharacterFaces) {
  loadCombatLevel({.runnerSpeed = 0});
  game::AgentSpawner::instance(*engine)->spawnAgent(2);
  runner->runSeconds(0.2);
  find(PlayerPath)->setRotation(Quat::fromEuler({0, -25, 0}));
  frames(1);
  // Both angles are read back through eulerAngles(), so -25 and 335 cannot pass for a difference.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(agent(i).eulerAngles().y, find(PlayerPath)->eulerAngles().y, 1e-3);
}

}  // namespace
}  // namespace sr::test
