#pragma once
// The clock of a run: game time since the application started (never reset by a scene
// load), real time, and the time of this frame in both. A frame longer than MaxFrameSeconds
// counts as MaxFrameSeconds, so a stall (a breakpoint, a slow load) cannot fling objects
// across the track. The game never changes the time scale; it stays 1.

#include <cstdint>

namespace sr {

class Clock {
 public:
  static constexpr float MaxFrameSeconds = 1.0f / 3.0f;

  // The time a frame that lasted `realSeconds` counts for: 0 for a negative one, at most
  // MaxFrameSeconds. The one place the limit is applied; a backend that needs to know
  // where the coming frame will end (for its scripted input) asks here.
  static float countedSeconds(float realSeconds);

  // Starts a frame that lasted `realSeconds`, counted as countedSeconds() says.
  void beginFrame(float realSeconds);

  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  float deltaTime() const { return deltaTime_; }
  float realDeltaTime() const { return realDeltaTime_; }
  // Frames begun so far; the first frame is number 1.
  std::uint64_t frameCount() const { return frameCount_; }

 private:
  double gameTime_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float realDeltaTime_ = 0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace sr
