/*
 * Turns the "Player" object's entry into the trigger volume into one spawnAgent call; a level
 * without a spawner gets only a log line.
 */
#include "game/combat/gate.h"

#include "engine/runtime/engine.h"
#include "engine/physics/collider.h"
#include "game/combat/agent_spawner.h"

namespace sr::game {

void Gate::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (AgentSpawner* spawner = AgentSpawner::instance(engine())) spawner->spawnAgent(AgentCount);
  else engine().log().infoOnce("Gate/no-spawner", "Gate " + object().path() + ": the level has no AgentSpawner; no agents are made");
}

}  // namespace sr::game
