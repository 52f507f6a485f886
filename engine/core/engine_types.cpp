#include "engine/core/engine_types.h"

#include "engine/animation/animator.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"

namespace sr {

// One line per engine component type, grouped by service.
void registerEngineTypes(TypeRegistry& registry) {
  // render data
  registry.add<MeshRenderer>();
  registry.add<SceneEnvironment>();
  // animation
  registry.add<Animator>();
}

}  // namespace sr
