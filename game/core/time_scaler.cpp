#include "game/core/time_scaler.h"

#include "engine/core/engine.h"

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

void TimeScaler::apply(bool /*slow*/) {
  // The player's and the enemies' slow motion join as those components land.
}

}  // namespace sr::game
