/*
 * Passes the character's touch on to killPlayer, with "wall" as the word that opens the trace
 * line.
 */
#include "game/track/wall_obstacle.h"

#include "engine/physics/collider.h"
#include "game/track/track_contact.h"

namespace sr::game {

void WallObstacle::onTriggerEnter(Collider& other) {
  if (other.object().compareTag(ConstantParams::PlayerTag)) killPlayer(other.object(), object(), "wall");
}

}  // namespace sr::game
