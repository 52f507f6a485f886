#include "engine/core/engine_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace sr {

// One line per engine component type, grouped by service.
void registerEngineTypes(TypeRegistry& registry) {
  // audio
  registry.add<AudioSource>();
}

}  // namespace sr
