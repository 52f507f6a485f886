#include "platform/headless/headless_runner.h"

namespace sr {

bool HeadlessRunner::runFrame() {
  pointer_.applyDue(engine_.pointer(), engine_.clock().gameTime() + Clock::countedSeconds(frameSeconds_));
  engine_.runFrame(frameSeconds_);
  return true;
}

void HeadlessRunner::runFrames(int frameCount) {
  for (int i = 0; i < frameCount; ++i) runFrame();
}

void HeadlessRunner::runSeconds(double seconds) {
  const double end = engine_.clock().gameTime() + seconds - 1e-9;
  while (engine_.clock().gameTime() < end) runFrame();
}

}  // namespace sr
