#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

namespace sr {

bool Clock::isFrameTime(float realSeconds) { return std::isfinite(realSeconds) && realSeconds >= 0; }

// std::clamp passes a NaN through, so the test comes first.
float Clock::countedSeconds(float realSeconds) {
  return isFrameTime(realSeconds) ? std::min(realSeconds, MaxFrameSeconds) : 0.0f;
}

void Clock::beginFrame(float realSeconds) {
  const float seconds = countedSeconds(realSeconds);
  deltaTime_ = seconds;
  realDeltaTime_ = seconds;
  gameTime_ += seconds;
  realTime_ += seconds;
  ++frameCount_;
}

}  // namespace sr
