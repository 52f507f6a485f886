#include "engine/core/engine_types.h"

#include "engine/animation/animator.h"
#include "engine/core/type_registry.h"

namespace sr {

// One line per engine component type, grouped by service.
void registerEngineTypes(TypeRegistry& registry) {
  // animation
  registry.add<Animator>();
}

}  // namespace sr
