/*
 * Keeps the launch theme in one registered component: set changes the existing one or creates it
 * on a new object.
 */
#include "game/core/launch_theme.h"

#include "engine/runtime/engine.h"

namespace sr::game {

LaunchTheme& LaunchTheme::set(Engine& engine, GameName theme) {
  LaunchTheme* chosen = instance(engine);
  if (!chosen) chosen = &engine.world().create("LaunchTheme").add<LaunchTheme>();
  chosen->theme = theme;
  return *chosen;
}

void LaunchTheme::onCreate() { engine().instances().claimSurvivor(*this); }

}  // namespace sr::game
