#pragma once
// Registers the component types that the engine itself provides (colliders, animators, UI
// elements, audio sources, ...), so scene files can name them. The engine calls it when it
// is made; the game registers its own types separately.

namespace sr {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& registry);
}  // namespace sr
