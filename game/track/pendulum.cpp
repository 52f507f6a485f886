/*
 * Derives the swing from total game time, not accumulated steps, so uneven frames cause no drift.
 */
#include "game/track/pendulum.h"

#include "engine/math/trig.h"
#include "engine/runtime/engine.h"


namespace sr::game {

void Pendulum::update() {
  const double t = engine().clock().gameTime();
  angle = MaxAngleDeflection * static_cast<float>(trig::sin(t * static_cast<double>(SpeedOfPendulum)));
  object().setLocalEulerAngles(axis * angle);
}

}  // namespace sr::game
