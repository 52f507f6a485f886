#pragma once
// AudioOutput: where the engine's sound goes, the interface that audio backends implement.
// The engine keeps the voices; an output hears of every play as it starts, and once a frame,
// in the presentation stage (after the renderer), is asked to take its sound.
//
// Pulling: an output with a device calls AudioSystem::mix() from present() for as many
// frames as its device will need before the next frame (for example, to keep two device
// periods queued), and puts them where its device reads them. The voices advance by what is
// mixed, so a device paced by its own clock never drifts from what it plays. The device's
// callback, on its own thread, then only copies samples out of that buffer; the engine itself
// is only ever called on the frame loop's thread.
//
// An output that takes no samples (the headless recorder, by default) returns false from
// present(); the voices then advance by the frame's game time, so what is playing is known
// exactly without mixing anything.

#include <string>

namespace sr {

class AudioSystem;

// One start of a voice: a play() of a source's own clip or a one-shot.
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
  // A voice has started. Called during the stage that asked for it.
  virtual void played(const PlayRecord& /*record*/) {}
  // The presentation stage: take this frame's sound from `audio` with audio.mix(). True when
  // it mixed (the voices have advanced by what it mixed, possibly nothing this frame); false
  // when it takes no samples, and the voices advance by `gameSeconds`.
  virtual bool present(AudioSystem& /*audio*/, float /*gameSeconds*/) { return false; }
};

}  // namespace sr
