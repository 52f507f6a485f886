#pragma once
// What the track's objects share about the colliders that touch them: which tags they react
// to, and the one way a hazard kills the character (its health to 0, with a trace line that
// names the hazard), so an obstacle and a wall's lethal part cannot drift apart.

#include "engine/core/object.h"
#include "game/core/constant_params.h"

#include <string_view>

namespace sr::game {

// Whether `toucher` is the character or one of its clones: what gems and buttons react to.
inline bool isPlayerOrClone(const Object& toucher) {
  return toucher.compareTag(ConstantParams::PlayerTag) || toucher.compareTag(ConstantParams::PlayerCloneTag);
}

// Sets the health of the Player on `character` to 0 (its death) and traces
// "<kind>: killed the player (<hazard path>)". A "Player"-tagged object without a Player
// component (a stand-in in a tool scene) is left alone. Returns whether it killed.
bool killPlayer(Object& character, const Object& hazard, std::string_view kind);

}  // namespace sr::game
