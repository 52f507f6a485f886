#pragma once
// AudioSystem: the engine's audio service (Engine::audio()). It owns the clip library, the
// mixer, the playing voices and the output. Sources (AudioSource) start and stop voices
// during any stage; once a frame, in the presentation stage at the end of runFrame, step()
// drops the voices whose source is gone, mixes the frame's block for the output (when it
// takes samples) and advances every voice by the frame's game time. So a headless run knows
// exactly what is playing without mixing anything, and a desktop run hears the same.
//
// Mixing: each voice's gain is its source's current volume (clamped to 0..1) times its
// one-shot scale times its mixer group's gain, ramped linearly across the block so a
// change of volume does not click. Clips at another rate than the output are resampled
// linearly. The sum is clipped to -1..1. Nothing is allocated per frame once the voice list
// and the block have reached their largest size.

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/core/handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class AudioSource;
class Engine;
class RecordingAudioOutput;

// A playing clip. Voices point at clips (which live as long as the engine) and hold their
// source by handle; a voice whose source is destroyed ends.
struct Voice {
  const AudioClip* clip = nullptr;
  ComponentHandle<AudioSource> source;
  double cursorFrames = 0;  // position in the clip, in the clip's own frames
  float volumeScale = 1;    // a one-shot's scale; 1 for a source's own clip
  float lastGain = -1;      // gain at the end of the last block; -1 before the first
  int group = 0;            // mixer group index
  bool loop = false;
  bool oneShot = false;
};

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

  // ---- clips
  // The clip of the recipe at `assetPath`, made on first use; nullptr (with `error`) when the
  // recipe is missing or refused.
  const AudioClip* clip(std::string_view assetPath, std::string* error = nullptr) { return clips_.get(assetPath, error); }
  ClipLibrary& clips() { return clips_; }

  // ---- mixer
  // The mixer. On first use it is set up from "sounds/mixer.json"; when that file is missing
  // or refused, one log line says why and the built-in groups are used.
  Mixer& mixer();
  // Sets the mixer up from the mixer file at `assetPath`. False (logged, and the current
  // groups kept) when it is missing or refused.
  bool loadMixer(const std::string& assetPath);

  // ---- output
  // The backend that takes the mixed sound; the engine starts with a RecordingAudioOutput.
  void setOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }
  // The output as the headless recorder, or nullptr when a backend replaced it.
  RecordingAudioOutput* recording();

  // ---- voices (for backends that mix on their own, and for tests)
  const std::vector<Voice>& voices() const { return voices_; }
  // The gain a voice would be mixed with now.
  float gainOf(const Voice& voice);

  // ---- used by AudioSource
  // Starts `clip` on `source`. A source's own clip (oneShot false) replaces the one it was
  // playing; one-shots add a voice each, so they overlap.
  void startVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  // Ends the voices of `source`: its own clip, and its one-shots too when `oneShotsToo`.
  void stopVoices(const AudioSource& source, bool oneShotsToo);
  // How many voices of `source` are sounding (only its own clip when `ownClipOnly`).
  int voiceCountOf(const AudioSource& source, bool ownClipOnly) const;

  // ---- the frame's presentation stage
  // Mixes and advances every voice by `seconds` of game time.
  void present(float seconds);

 private:
  int groupIndexOf(const AudioSource& source);
  // Mixes `voice` into `out`; false when it ended within the block.
  bool mixVoice(Voice& voice, float* out, int frameCount, int rateHz);
  bool advanceVoice(Voice& voice, float seconds);

  Engine& engine_;
  ClipLibrary clips_;
  Mixer mixer_;
  bool mixerLoaded_ = false;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Voice> voices_;
  std::vector<float> block_;
  double pendingFrames_ = 0;  // output frames owed to the device, below one
};

}  // namespace sr
