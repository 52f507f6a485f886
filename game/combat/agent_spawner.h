#pragma once
// AgentSpawner: makes the shadow-clone agents. Each is a copy of the active theme's agent
// template (the character in a shadow look, with ShadowCloneAgent, PlayerClone, a navigation
// agent and a trigger collider) placed under the container's agent parent, so it rides with
// the runner. A gate asks for 50, a shadow-clone ability for the attack manager's skillAmount.
//
// The spawn: each new agent starts within spawnRadius (1 m) of the agent parent's origin, never
// behind it, heading for the container; 0.1 s of game time later every agent under the parent (new
// and earlier ones) stops navigating and runs ("Run" on, "Idle" off). From then on they have no
// motion of their own. The spawner keeps no list: the agent parent's children are the agents.
//
// startAttack stops the runner and, 1 s later, sends every agent at the container; nothing in
// the game calls it, scenes may bind it.
//
// One per level scene, registered at creation when no live one is; reached with
// AgentSpawner::instance(engine). Before its first frame it picks the theme's template.
//
//   {"type": "AgentSpawner", "tenvarAgentTemplate": {"template": "templates/agent_tenvar.json"},
//    "brakkaAgentTemplate": {"template": "templates/agent_brakka.json"}}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class AgentSpawner : public Component {
 public:
  static constexpr const char* TypeName = "AgentSpawner";
  static void reflect(TypeBuilder<AgentSpawner>& t) {
    t.field("tenvarAgentTemplate", &AgentSpawner::tenvarAgentTemplate)
        .field("brakkaAgentTemplate", &AgentSpawner::brakkaAgentTemplate)
        .field("spawnRadius", &AgentSpawner::spawnRadius)
        .operation("SpawnAgent", &AgentSpawner::spawnAgent)
        .operation("StartAttack", &AgentSpawner::startAttack);
  }

  static constexpr float SettleSeconds = 0.1f;  // navigation before the agents ride along
  static constexpr float AttackWaitSeconds = 1;

  // The registered spawner of the loaded level, or nullptr.
  static AgentSpawner* instance(Engine& engine);

  ObjectHandle tenvarAgentTemplate;
  ObjectHandle brakkaAgentTemplate;
  // Metres: new agents start within this distance of the agent parent's origin, never behind
  // it. Our navigation agents do not push each other apart, so a level spreads a crowd of 50
  // wider than the starting 1 m, or it reads as one blob.
  float spawnRadius = 1;

  // The template of the active theme, chosen before the first frame.
  const ObjectHandle& agentTemplate() const { return agentTemplate_; }

  // Starts the spawn of `count` agents (none below 1).
  void spawnAgent(int count);
  // Stops the runner; a second later every agent heads for the container.
  void startAttack();

  void onCreate() override;
  void onStart() override;

 private:
  Routine spawnRoutine(int count);
  Routine attackRoutine();
  ObjectHandle agentTemplate_;
};

}  // namespace sr::game
