/*
 * Queues its own object for destruction on a 2D trigger contact, whatever touched it.
 */
#include "game/track/destroy_on_trigger.h"

#include "engine/core/world.h"

namespace sr::game {

void DestroyOnTrigger::onTriggerEnter2D(Collider2D& /*other*/) { object().world().destroy(object()); }

}  // namespace sr::game
