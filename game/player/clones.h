#pragma once
// The character's clones: the PlayerClone of every child of the container's agent parent, in
// child order, for the character's operations that hand an attack or a speed on to them. A
// child without one is a scene fault, reported once per object.

#include "engine/runtime/engine.h"
#include "game/movement/main_container.h"
#include "game/player/player_clone.h"

namespace sr::game {

template <class Fn>
void forEachClone(Engine& engine, Fn&& fn) {
  const MainContainer* container = MainContainer::instance(engine);
  Object* agents = container ? container->agentParent.get() : nullptr;
  if (!agents) return;
  for (int i = 0; i < agents->childCount(); ++i) {
    Object& agent = *agents->child(i);
    if (PlayerClone* clone = agent.get<PlayerClone>()) fn(*clone);
    else engine.log().infoOnce("Player/no-clone/" + agent.path(),
                               "Player: agent " + agent.path() + " under the agent parent carries no PlayerClone");
  }
}

}  // namespace sr::game
