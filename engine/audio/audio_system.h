#pragma once
// AudioSystem: the engine's audio service (Engine::audio()). It owns the clip library, the
// mixer and the playing voices, and talks to one output (AudioOutput). Sources (AudioSource)
// start and stop voices during any stage; once a frame, in the presentation stage at the end
// of runFrame, present() drops the voices whose source is gone and lets the output take the
// frame's sound: an output with a device pulls it with mix(); one without (the headless
// recorder) takes none, and the voices advance by the frame's game time instead, by the
// clips' lengths, without any samples being made (clip_library.h).
//
// Mixing: every voice is scaled by its source's current volume (clamped to 0..1) and its
// one-shot scale and summed into its mixer group; each group's sum is scaled by the group's
// gain (its own and its parents', from their dB) and added to the output, which is clipped
// to -1..1. Both gains ramp linearly across a block from their value at the end of the last
// one, so a fade or a switched group does not click. Clips at another rate than the output
// are resampled linearly. Nothing is allocated per block once the voice list and the group
// scratch have reached their largest size. Frame loop thread only.

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/core/handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace sr {

class AudioSource;
class Engine;

// A playing clip. Voices point at clips (which live as long as the engine) and hold their
// source by handle; a voice whose source is destroyed ends.
struct Voice {
  const AudioClip* clip = nullptr;
  ComponentHandle<AudioSource> source;
  double cursorFrames = 0;  // position in the clip, in the clip's own frames
  float volumeScale = 1;    // a one-shot's scale; 1 for a source's own clip
  float lastGain = -1;      // source gain at the end of the last block; -1 before the first
  int group = 0;            // mixer group index
  bool loop = false;
  bool oneShot = false;
  bool ended = false;       // set while mixing; the voice leaves at the end of the block
};

class AudioSystem {
 public:
  // The mixer file read on first use of the mixer.
  static constexpr const char* MixerAsset = "audio/mixer.json";

  explicit AudioSystem(Engine& engine);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

  // ---- clips (load time)
  // The clip of the recipe at `assetPath`, its samples made; nullptr (with `error` naming the
  // file, line and field) when the recipe is missing or refused.
  const AudioClip* clip(std::string_view assetPath, std::string* error = nullptr) {
    return clips_.get(assetPath, error);
  }
  ClipLibrary& clips() { return clips_; }

  // ---- mixer
  // The mixer. On first use it is set up from MixerAsset; when that file is missing or
  // refused, one log line says why and the built-in groups (Master, Music, SFX) are used.
  Mixer& mixer();
  // Sets the mixer up from the mixer file at `assetPath`. False (logged, and the current
  // groups kept) when it is missing or refused.
  bool loadMixer(const std::string& assetPath);

  // ---- output
  // Borrowed: it must outlive its use here; nullptr returns to the built-in recorder.
  void setOutput(AudioOutput* output) { output_ = output; }
  AudioOutput& output() { return output_ ? *output_ : recorder_; }
  // The built-in headless output; it records only while it is the output.
  RecordingAudioOutput& recorder() { return recorder_; }

  // ---- mixing (outputs pull)
  // Writes the next `frameCount` frames at `rateHz` (above 0) of every voice into `out`
  // (overwritten, mono, -1..1) and advances the voices by them; voices that reach their end
  // leave. `out` is borrowed for the call.
  void mix(float* out, int frameCount, int rateHz);
  // Advances every voice by `seconds` without mixing (what present() does for an output
  // that takes no samples).
  void advance(float seconds);

  // ---- voices (for tests and traces)
  const std::vector<Voice>& voices() const { return voices_; }

  // ---- used by AudioSource
  // Starts `clip` on `source`. A source's own clip (oneShot false) replaces the one it was
  // playing; one-shots add a voice each, so they overlap.
  void startVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  // Ends the voices of `source`: its own clip, and its one-shots too when `oneShotsToo`.
  void stopVoices(const AudioSource& source, bool oneShotsToo);
  // How many voices of `source` are sounding (only its own clip when `ownClipOnly`).
  int voiceCountOf(const AudioSource& source, bool ownClipOnly) const;

  // ---- the frame's presentation stage (Engine::runFrame only)
  void present(float gameSeconds);

 private:
  int groupIndexOf(const AudioSource& source);
  void dropVoicesOfGoneSources();
  void removeEndedVoices();

  Engine& engine_;
  ClipLibrary clips_;
  Mixer mixer_;
  bool mixerLoaded_ = false;
  bool mixedOnce_ = false;  // a mix has made the clips of the voices playing before it
  RecordingAudioOutput recorder_;
  AudioOutput* output_ = nullptr;
  std::vector<Voice> voices_;
  std::vector<float> groupScratch_;     // one group's sum while mixing a block
  std::vector<float> lastGroupGains_;   // per group, at the end of the last block; -1: none yet
};

}  // namespace sr
