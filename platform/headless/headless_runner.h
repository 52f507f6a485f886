#pragma once
// The headless frame loop: no window, no audio device, a fixed frame time, and pointer input
// from a script. Tests drive the engine through it, and so do the executable's headless runs
// and the benchmarks. Pointer positions are in screen pixels of the engine's screen size.
// It never ends a run by itself: its owner decides when to stop.

#include "engine/runtime/engine.h"
#include "platform/runner/runner.h"

#include <utility>

namespace sr {

class HeadlessRunner final : public Runner {
 public:
  static constexpr float DefaultFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessRunner(Engine& engine, float frameSeconds = DefaultFrameSeconds)
      : engine_(engine), frameSeconds_(frameSeconds), pointer_(frameSeconds) {}

  float frameSeconds() const { return frameSeconds_; }

  // Shorthands for the pointer queue, as tests write their input.
  void schedule(PointerEvent event) { pointer_.schedule(event); }
  void scheduleDrag(double atSeconds, Vec2 from, Vec2 to, double seconds) {
    pointer_.scheduleDrag(atSeconds, from, to, seconds);
  }

  // ---- Runner
  // Applies the pointer events due in the frame, then runs it; always true.
  bool runFrame() override;
  const std::string& stopReason() const override { return stopReason_; }
  PointerQueue& pointerQueue() override { return pointer_; }
  std::string_view name() const override { return "headless"; }
  bool personAtIt() const override { return false; }
  // Frame N runs for `times`' frame N, and frames past the list for the fixed frame time.
  bool useFrameTimes(const FrameTimeList& times) override {
    frameTimes_ = times;
    return true;
  }
  // Written right after the first frame the runner runs.
  void markFirstFrame(FirstFrameMark mark) override { firstFrameMark_ = std::move(mark); }

  // Runs `frameCount` frames.
  void runFrames(int frameCount);
  // Runs frames until `seconds` more of game time have passed.
  void runSeconds(double seconds);

 private:
  Engine& engine_;
  float frameSeconds_;
  PointerQueue pointer_;
  FrameTimeList frameTimes_;
  FirstFrameMark firstFrameMark_;
  std::string stopReason_;  // stays empty: the owner stops a headless run
};

}  // namespace sr
