#include "engine/audio/recording_audio_output.h"

namespace sr {

int RecordingAudioOutput::countOf(std::string_view clip) const {
  int count = 0;
  for (const PlayRecord& p : plays_) count += p.clip == clip;
  return count;
}

}  // namespace sr
