/*
 * Fills the agent parent of the level's container with copies of the theme's template, and later
 * sends them towards the container. The start hook has to pick the template before the first
 * spawn. Spawning and attacking are routines with a wait inside: new agents get SettleSeconds to
 * navigate before navigation is switched off and the run animation set, while an attack stops the
 * runner at once and sets the agents' destinations after AttackWaitSeconds.
 */
#include "game/combat/agent_spawner.h"

#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"
#include "engine/navigation/navigation_agent.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"

#include <algorithm>

namespace sr::game {

AgentSpawner* AgentSpawner::instance(Engine& engine) { return engine.instances().get<AgentSpawner>(); }

void AgentSpawner::onCreate() { engine().instances().registerIfVacant(*this); }

void AgentSpawner::onStart() {
  const GameManager* manager = GameManager::instance(engine());
  // Without a game manager the Tenvar template is used.
  const bool brakka = manager && manager->gameName != GameName::Tenvar;
  agentTemplate_ = brakka ? brakkaAgentTemplate : tenvarAgentTemplate;
}

void AgentSpawner::spawnAgent(int count) { startRoutine(spawnRoutine(count)); }

Routine AgentSpawner::spawnRoutine(int count) {
  MainContainer* container = MainContainer::instance(engine());
  Object* parent = container ? container->agentParent.get() : nullptr;
  const Object* original = agentTemplate_.get();
  // A count of 0 or less makes nothing and logs nothing, but still goes on to the settling pass
  // below.
  if (count >= 1 && (!parent || !original)) {
    engine().log().infoOnce("AgentSpawner/cannot-spawn",
                            std::string("AgentSpawner at ") + object().path() + ": no " +
                                (original ? "agent parent on the level's MainContainer" : "agent template for the theme") +
                                "; no agents are made");
    co_return;
  }
  for (int i = 0; i < count; ++i) {
    Object& agent = engine().instantiate(*original, original->position(), original->rotation());
    agent.setParent(parent, true);
    const Vec3 v = engine().random().onUnitSphere();
    // Raising a negative z to 0 keeps agents out of the negative z side of the parent: with a
    // radius of 2, (0.6, 0, -0.8) is placed at (1.2, 0, 0).
    agent.setLocalPosition({v.x * spawnRadius, 0, std::max(v.z, 0.0f) * spawnRadius});
    if (NavigationAgent* nav = agent.get<NavigationAgent>()) nav->setDestination(container->object().position());
  }
  co_await seconds(SettleSeconds);
  // The parent may have gone with its scene meanwhile; the routine ends with this object then.
  parent = container && container->agentParent.get() ? container->agentParent.get() : nullptr;
  if (!parent) co_return;
  for (int i = 0; i < parent->childCount(); ++i) {
    Object& agent = *parent->child(i);
    if (NavigationAgent* nav = agent.get<NavigationAgent>()) nav->setEnabled(false);
    if (Animator* a = agent.getInChildren<Animator>()) {
      a->setBool("Run", true);  // the agents' state machines share the character's parameters
      a->setBool("Idle", false);
    }
  }
}

void AgentSpawner::startAttack() { startRoutine(attackRoutine()); }

Routine AgentSpawner::attackRoutine() {
  if (MainContainer* container = MainContainer::instance(engine()))
    if (RunnerAutoMove* runner = container->runner.get()) runner->speed = 0;
  co_await seconds(AttackWaitSeconds);
  // Looked up afresh, because the level may have changed during the wait.
  MainContainer* container = MainContainer::instance(engine());
  Object* parent = container ? container->agentParent.get() : nullptr;
  if (!parent) co_return;
  for (int i = 0; i < parent->childCount(); ++i)
    if (NavigationAgent* nav = parent->child(i)->get<NavigationAgent>()) {
      nav->setDestination(container->object().position());
      nav->resume();
    }
}

}  // namespace sr::game
