#pragma once
// The headless frame loop: no window, no audio device, a fixed frame time, and pointer input
// from a script. Tests drive the engine through it, and so do the executable's headless runs
// and the benchmarks. Pointer positions are in screen pixels of the engine's screen size.

#include "engine/runtime/engine.h"
#include "platform/headless/pointer_scheduler.h"

#include <vector>

namespace sr {

class HeadlessRunner final : public PointerScheduler {
 public:
  static constexpr float DefaultFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessRunner(Engine& engine, float frameSeconds = DefaultFrameSeconds)
      : engine_(engine), frameSeconds_(frameSeconds) {}

  float frameSeconds() const override { return frameSeconds_; }

  // Queues pointer events; they are applied in time order.
  void schedule(PointerEvent event) override;
  // Presses at `from`, moves evenly to `to` over `seconds` (one move a frame), releases.
  void scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) override;

  // Runs `frameCount` frames.
  void runFrames(int frameCount);
  // Runs frames until `seconds` more of game time have passed.
  void runSeconds(double seconds);

 private:
  void applyDueEvents(double frameEndTime);

  Engine& engine_;
  float frameSeconds_;
  std::vector<PointerEvent> events_;  // sorted by time
};

}  // namespace sr
