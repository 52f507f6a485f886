#pragma once
// The headless audio backend: no device; it records every play (clip, source object, game
// time) so tests and headless runs can see what was heard. It can also keep the mixed
// samples, for tests of the mix itself. The engine's output until a backend sets its own.

#include "engine/audio/audio_output.h"

#include <string_view>
#include <vector>

namespace sr {

class RecordingAudioOutput final : public AudioOutput {
 public:
  int sampleRateHz() const override { return keptRateHz_; }
  void played(const PlayRecord& record) override { plays_.push_back(record); }
  void submit(const float* samples, int frameCount) override { samples_.insert(samples_.end(), samples, samples + frameCount); }

  // Every play since the start or the last clear, in order.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  // How many plays of the clip named `clip` ("gem") were recorded.
  int countOf(std::string_view clip) const;
  void clear() {
    plays_.clear();
    samples_.clear();
  }

  // Asks for the mixed blocks at `rateHz` from now on and keeps them all (0, the default:
  // no mixing at all). For tests: the kept samples grow without bound.
  void keepSamples(int rateHz) { keptRateHz_ = rateHz; }
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::vector<PlayRecord> plays_;
  std::vector<float> samples_;
  int keptRateHz_ = 0;
};

}  // namespace sr
