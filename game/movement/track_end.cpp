/*
 * Compares the container's z with this object's own each frame and ends the run once: it latches,
 * places and stops the container, logs, and notifies the target last, when the stop is already in
 * force.
 */
#include "game/movement/track_end.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"

#include <cstdio>

namespace sr::game {

void TrackEnd::update() {
  if (reached_) return;
  GameManager* manager = GameManager::instance(engine());
  MainContainer* container = MainContainer::instance(engine());
  // Leaves before the latch is set, so a frame without a manager or container is simply tried
  // again on the next one.
  if (!manager || !container) return;
  const float endZ = object().position().z;
  Object& moving = container->object();
  const Vec3 at = moving.position();
  if (at.z < endZ) return;
  reached_ = true;
  // The last step usually overshoots, by up to 1 metre at speed 20 and 0.05 s frames; x and y are
  // kept.
  moving.setPosition({at.x, at.y, endZ});
  manager->setMainContainerStopped(true);
  char line[96];
  std::snprintf(line, sizeof line, "TrackEnd: the container reached the end of the track at z = %.1f", endZ);
  engine().log().info(line);
  if (Object* told = target.get(); told && !operation.empty()) sendOperation(*told, operation, {}, engine().log());
}

}  // namespace sr::game
