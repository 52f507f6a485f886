#pragma once
// The rules of the game's mechanics that a scene can break by where it places a piece, added
// to the piece's type so that the scene loader refuses such a scene with its location before
// the first frame (engine/scene/scene_rules.h): a door outside a door group, an enemy group
// with a member that is no enemy, a colour wall without a button of each colour, a trigger
// piece without a collider, a loader without levels. (A theme whose palettes are short keeps
// its scene look and says so in the log instead: see game/core/env_manager.h.)

namespace sr {
class TypeRegistry;
}

namespace sr::game {

void addPlacementRules(TypeRegistry& registry);

}  // namespace sr::game
