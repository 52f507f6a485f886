/*
 * Sorts each contact by the toucher's tag alone, so an object with neither tag falls through
 * untouched.
 */
#include "game/track/obstacle.h"

#include "engine/runtime/engine.h"
#include "engine/physics/collider.h"
#include "game/track/track_contact.h"

namespace sr::game {

void Obstacle::onTriggerEnter(Collider& other) {
  Object& toucher = other.object();
  if (toucher.compareTag(ConstantParams::PlayerTag)) {
    killPlayer(toucher, object(), "obstacle");
  } else if (toucher.compareTag(ConstantParams::PlayerCloneTag)) {
    engine().log().trace("obstacle: removed a clone (" + object().path() + ")");
    // Destruction waits for the frame's end, so toucher outlives this call.
    engine().world().destroy(toucher);
  }
}

}  // namespace sr::game
