#pragma once
// Where the engine's sound goes: the interface that audio backends implement. The engine
// keeps the voices and mixes them itself; once a frame, in the presentation stage, it hands
// the output that frame's block of mixed samples (mono, 32-bit float, -1..1, at the rate
// the output asks for), on the frame loop's thread. A desktop backend queues the block on
// its device; the headless backend takes no samples and records what was played. Backends
// that would rather mix on their own read AudioSystem::voices() instead.

#include <string>

namespace sr {

// One start of a voice: a play() of a source's clip or a one-shot.
struct PlayRecord {
  std::string clip;        // "gem"
  std::string clipPath;    // "sounds/gem.json"
  std::string sourcePath;  // the object of the source, "AudioManager/Effects"
  double gameSeconds = 0;  // game time of the frame in which it was asked for
  bool oneShot = false;
  bool loop = false;
  float volume = 1;        // the source's volume times the one-shot's scale, at the start
  std::string group;       // mixer group
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Samples per second of the blocks this output takes; 0: it takes none (voices still
  // advance in game time, so what is playing is known without mixing).
  virtual int sampleRateHz() const { return 0; }
  // A voice has started. Called during the stage that asked for it.
  virtual void played(const PlayRecord& /*record*/) {}
  // This frame's mixed block: `frameCount` mono samples at sampleRateHz(). Borrowed for the
  // call; nothing is called when the output takes no samples.
  virtual void submit(const float* /*samples*/, int /*frameCount*/) {}
};

}  // namespace sr
