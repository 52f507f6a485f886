#pragma once
// The two lines every game manager repeats for its class-wide instance, written once:
//
//   static GameManager* instance(Engine& engine) { return classInstance<GameManager>(engine); }
//   void GameManager::onCreate() { registerClassInstance(*this); ... }
//
// The rules themselves (the per-level one and the survivor's) are the engine's
// InstanceRegistry; survivors keep calling claimSurvivor, as they also mark their object.
// Function templates rather than a base class, so a component still derives from Component
// alone, and rather than a macro, so the compiler names the type in every message. This header
// does not pull in the whole engine: the registry is reached through one function.

#include "engine/core/instances.h"

namespace sr {
class Engine;
}

namespace sr::game {

// The engine's registry of class-wide instances.
InstanceRegistry& instanceRegistry(Engine& engine);

// The registered live instance of T, or nullptr (none created, or destroyed with its scene).
template <class T>
T* classInstance(Engine& engine) {
  return instanceRegistry(engine).get<T>();
}

// The per-level rule, for the created hook: `self` becomes the instance unless a live one is
// registered. Returns true when `self` is the instance.
template <class T>
bool registerClassInstance(T& self) {
  return instanceRegistry(self.engine()).registerIfVacant(self);
}

}  // namespace sr::game
