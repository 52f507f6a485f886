#pragma once
// The puff an enemy or a shadow-clone agent leaves where it disappears: a copy of the game
// manager's enemyKillVFX at that point, with no rotation, as a root (the effect removes itself
// once it has played). Called from their destroyed hooks.
//
// Nothing is made while the level itself is being unloaded (its game manager is going with
// it): a copy made then would outlive its scene and appear in the next one.

#include "engine/math/vec.h"

namespace sr {
class Engine;
}

namespace sr::game {

void leaveKillEffect(Engine& engine, Vec3 position);

}  // namespace sr::game
