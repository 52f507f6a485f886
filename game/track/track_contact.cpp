/*
 * Turns a hazard's touch into a death: it looks up the Player, traces the hazard's path, then
 * zeroes the health, so the cause is logged before its effects.
 */
#include "game/track/track_contact.h"

#include "engine/runtime/engine.h"
#include "game/player/player.h"

#include <string>

namespace sr::game {

bool killPlayer(Object& character, const Object& hazard, std::string_view kind) {
  Player* player = character.get<Player>();
  if (!player) return false;
  character.engine().log().trace(std::string(kind) + ": killed the player (" + hazard.path() + ")");
  player->setHealth(0);
  return true;
}

}  // namespace sr::game
