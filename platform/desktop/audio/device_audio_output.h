#pragma once
// The engine's AudioOutput on the SDL audio device: in each frame's presentation stage it
// pulls from the engine's mixer (AudioSystem::mix) what the device's queue lacks to stay a
// few frames ahead, so the voices advance by exactly what is heard. While the device is
// paused (window minimised or unfocused) nothing is mixed and the voices hold still with the
// sound. Set with engine.audio().setOutput(&output) by the desktop runner when a device
// opened; without one the engine's own recorder stays the output and the game plays silent.

#include "engine/audio/audio_output.h"
#include "platform/desktop/audio/audio_device.h"

namespace sr {

class DeviceAudioOutput final : public AudioOutput {
 public:
  // The queue is kept this many frames of the frame time ahead of the speaker.
  static constexpr float FramesAhead = 3;

  explicit DeviceAudioOutput(AudioDevice& device) : device_(device) {}
  bool present(AudioSystem& audio, float gameSeconds) override;

 private:
  AudioDevice& device_;
};

}  // namespace sr
