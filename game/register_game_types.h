#pragma once
// Registers every component type of the game, so scene files can name them. The app and the
// game's tests call it once per engine, before the first scene loads.

namespace sr {
class TypeRegistry;
}

namespace sr::game {
void registerGameTypes(TypeRegistry& registry);
}  // namespace sr::game
