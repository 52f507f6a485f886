#include "game/track/rotator_x.h"

#include "engine/runtime/engine.h"

namespace sr::game {

void RotatorX::onCreate() {
  Random& random = engine().random();
  speed = random.range(minSpeed, maxSpeed);
  sing = 1;
  // A draw of 0..9 with the lower half turning the negative way: even odds.
  if (randomizeDirection && random.range(0, 10) < 5) sing = -1;
}

void RotatorX::update() {
  // No axis, no spin (a turn about a zero axis is not a rotation at all).
  if (axis.lengthSquared() == 0) return;
  object().rotate(axis, speed * static_cast<float>(sing) * engine().clock().deltaTime(), Space::Self);
}

}  // namespace sr::game
