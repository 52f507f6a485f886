#include "game/track/pendulum.h"

#include "engine/runtime/engine.h"

#include <cmath>

namespace sr::game {

void Pendulum::update() {
  const double t = engine().clock().gameTime();
  angle = MaxAngleDeflection * static_cast<float>(std::sin(t * static_cast<double>(SpeedOfPendulum)));
  object().setLocalEulerAngles(axis * angle);
}

}  // namespace sr::game
