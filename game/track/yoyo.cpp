/*
 * Computes the offset afresh from the game clock each frame instead of adding steps, so frame rate
 * causes no drift.
 */
#include "game/track/yoyo.h"

#include "engine/math/trig.h"
#include "engine/runtime/engine.h"


namespace sr::game {

void Yoyo::update() {
  const double t = engine().clock().gameTime();
  range = MaxRange * static_cast<float>(trig::sin(t * static_cast<double>(speed)));
  object().setLocalPosition(axis * range);
}

}  // namespace sr::game
