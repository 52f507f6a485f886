#include "game/track/tenvar_or_brakka.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace sr::game {

GameName TenvarOrBrakka::activeTheme() {
  const GameManager* manager = GameManager::instance(engine());
  return manager ? manager->gameName : GameName::Tenvar;
}

void TenvarOrBrakka::onStart() {
  const bool tenvar = activeTheme() == GameName::Tenvar;
  Object* shown = (tenvar ? tenvarObject : brakkaObject).get();
  Object* hidden = (tenvar ? brakkaObject : tenvarObject).get();
  // Hide first, so that one object named on both sides ends up shown.
  if (hidden) hidden->setActive(false);
  if (shown) shown->setActive(true);
}

}  // namespace sr::game
