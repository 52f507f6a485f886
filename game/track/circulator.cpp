#include "game/track/circulator.h"

#include "engine/runtime/engine.h"

#include <cmath>

namespace sr::game {

void Circulator::update() {
  timeCounter += engine().clock().deltaTime() * speed;
  x = std::sin(timeCounter);
  z = std::cos(timeCounter);
  object().setPosition(object().position() + Vec3{x * range, 0, z * range});
}

}  // namespace sr::game
