/*
 * Keeps a list of plays and, once a rate is set, the samples mixed for each frame's game time.
 */
#include "engine/audio/recording_audio_output.h"

#include "engine/audio/audio_system.h"

namespace sr {

bool RecordingAudioOutput::present(AudioSystem& audio, float gameSeconds) {
  if (keptRateHz_ <= 0) return false;
  owedFrames_ += static_cast<double>(gameSeconds) * keptRateHz_;
  const auto frameCount = static_cast<int>(owedFrames_);
  // At 306.25 frames a step, 306 are mixed and 0.25 is carried, so about every fourth block has
  // 307.
  owedFrames_ -= frameCount;
  const std::size_t start = samples_.size();
  samples_.resize(start + static_cast<std::size_t>(frameCount));
  audio.mix(samples_.data() + start, frameCount, keptRateHz_);
  return true;
}

int RecordingAudioOutput::countOf(std::string_view clip) const {
  int count = 0;
  for (const PlayRecord& p : plays_) count += p.clip == clip;
  return count;
}

void RecordingAudioOutput::clear() {
  plays_.clear();
  samples_.clear();
}

void RecordingAudioOutput::keepSamples(int rateHz) {
  keptRateHz_ = rateHz;
  // The carried fraction was counted at the previous rate.
  owedFrames_ = 0;
}

}  // namespace sr
