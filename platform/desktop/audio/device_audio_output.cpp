#include "platform/desktop/audio/device_audio_output.h"

#include "engine/audio/audio_system.h"

namespace sr {

bool DeviceAudioOutput::present(AudioSystem& audio, float gameSeconds) {
  device_.pump([&](float* out, int frameCount) { audio.mix(out, frameCount, AudioDevice::SampleRate); },
               gameSeconds * FramesAhead);
  return true;  // also while paused: the voices then wait, as the sound does
}

}  // namespace sr
