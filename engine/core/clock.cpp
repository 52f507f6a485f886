/*
 * Advances game time and real time by the same clamped frame length, so the two totals stay equal
 * throughout.
 */
#include "engine/core/clock.h"

#include <algorithm>

namespace sr {

float Clock::countedSeconds(float realSeconds) { return std::clamp(realSeconds, 0.0f, MaxFrameSeconds); }

void Clock::beginFrame(float realSeconds) {
  const float seconds = countedSeconds(realSeconds);
  deltaTime_ = seconds;
  realDeltaTime_ = seconds;
  gameTime_ += seconds;
  realTime_ += seconds;
  ++frameCount_;
}

}  // namespace sr
