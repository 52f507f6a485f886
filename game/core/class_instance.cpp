/*
 * Forwards to the engine's registry, so the header's templates need only a forward declaration of
 * Engine.
 */
#include "game/core/class_instance.h"

#include "engine/runtime/engine.h"

namespace sr::game {

InstanceRegistry& instanceRegistry(Engine& engine) { return engine.instances(); }

}  // namespace sr::game
