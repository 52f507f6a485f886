/*
 * Steps the engine with listed or fixed frame times, first handing over the scripted pointer
 * events due by the end of each frame.
 */
#include "platform/headless/headless_runner.h"

namespace sr {

bool HeadlessRunner::runFrame() {
  const float seconds = frameTimes_.at(engine_.clock().frameCount(), frameSeconds_);
  pointer_.applyDue(engine_.pointer(), engine_.clock().gameTime() + Clock::countedSeconds(seconds));
  engine_.runFrame(seconds);
  firstFrameMark_.frameDone();
  return true;
}

void HeadlessRunner::runFrames(int frameCount) {
  for (int i = 0; i < frameCount; ++i) runFrame();
}

void HeadlessRunner::runSeconds(double seconds) {
  // The small allowance keeps rounding in the summed frame times from adding an extra frame.
  const double end = engine_.clock().gameTime() + seconds - 1e-9;
  while (engine_.clock().gameTime() < end) runFrame();
}

}  // namespace sr
