#pragma once
// The headless audio output: no device; it records every play (clip, source object, game
// time, group) so tests and headless runs can see what was heard. On request it also mixes
// the frames of each frame's game time and keeps them, for tests of the mix itself. The
// audio system's output until a backend sets its own.

#include "engine/audio/audio_output.h"

#include <string_view>
#include <vector>

namespace sr {

class RecordingAudioOutput final : public AudioOutput {
 public:
  void played(const PlayRecord& record) override { plays_.push_back(record); }
  bool present(AudioSystem& audio, float gameSeconds) override;

  // Every play since the start or the last clear, in order.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  // How many plays of the clip named `clip` ("gem") were recorded.
  int countOf(std::string_view clip) const;
  void clear();

  // From now on mixes each frame's game time at `rateHz` and keeps the samples (0, the
  // default: mixes nothing). For tests: the kept samples grow without bound.
  void keepSamples(int rateHz);
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::vector<PlayRecord> plays_;
  std::vector<float> samples_;
  int keptRateHz_ = 0;
  double owedFrames_ = 0;  // the fraction of a frame carried to the next, so blocks add up to the game time
};

}  // namespace sr
