#include "game/core/time_scaler.h"

#include "engine/core/engine.h"
#include "game/player/player.h"

namespace sr::game {

void TimeScaler::reflect(TypeBuilder<TimeScaler>& t) {
  t.field("endScale", &TimeScaler::endScale)
      .operation("ScaleDown", &TimeScaler::scaleDown)
      .operation("ScaleUp", &TimeScaler::scaleUp);
}

TimeScaler* TimeScaler::instance(Engine& engine) { return engine.instances().get<TimeScaler>(); }

void TimeScaler::onCreate() { engine().instances().registerIfVacant(*this); }

void TimeScaler::scaleDown() { apply(true); }

void TimeScaler::scaleUp() { apply(false); }

void TimeScaler::apply(bool slow) {
  if (Player* player = Player::instance(engine())) player->slowMotion(slow, endScale);
  // The enemies' slow motion joins as that component lands.
}

}  // namespace sr::game
