/*
 * Advances the angle before each step, by about 0.167 radians at speed 10 and 60 frames per
 * second.
 */
#include "game/track/circulator.h"

#include "engine/math/trig.h"
#include "engine/runtime/engine.h"


namespace sr::game {

void Circulator::update() {
  timeCounter += engine().clock().deltaTime() * speed;
  x = trig::sin(timeCounter);
  z = trig::cos(timeCounter);
  object().setPosition(object().position() + Vec3{x * range, 0, z * range});
}

}  // namespace sr::game
