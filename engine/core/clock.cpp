#include "engine/core/clock.h"

#include <algorithm>

namespace sr {

void Clock::beginFrame(float realSeconds) {
  float seconds = std::clamp(realSeconds, 0.0f, MaxFrameSeconds);
  deltaTime_ = seconds;
  realDeltaTime_ = seconds;
  gameTime_ += seconds;
  realTime_ += seconds;
  ++frameCount_;
}

}  // namespace sr
