#pragma once
// The SDL2 audio device: the default output, 48 kHz mono in floats (the engine mixes mono;
// SDL spreads it over the speakers). It is fed from the frame loop, once a frame
// (SDL_QueueAudio), by asking the engine's mixer for what the queue lacks, so the mixer
// never runs on a second thread and the browser build can feed its own audio the same way.
// The queue is kept a few frames ahead of the speaker, so a slow frame does not click;
// pausing (window minimised or unfocused) stops the sound where it is.

#include <functional>
#include <memory>
#include <string>

namespace sr {

class AudioDevice {
 public:
  static constexpr int SampleRate = 48000;
  static constexpr int ChannelCount = 1;

  // Fills `frameCount` frames (frameCount floats, -1..1).
  using MixFunction = std::function<void(float* interleaved, int frameCount)>;

  // Opens the default output, playing. On failure (no device, no audio driver) returns
  // nullptr and sets `error`; the caller logs it once and the game plays silent.
  static std::unique_ptr<AudioDevice> open(std::string* error);
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  // Tops the queue up to about `aheadSeconds` of sound (clamped to 0.03..0.3 s), mixing the
  // missing frames with `mix`. Does nothing while paused.
  void pump(const MixFunction& mix, float aheadSeconds);
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Seconds of sound queued and not yet played.
  // (Mixed blocks go to SDL's queue as they are; SDL converts to the device's format.)
  float queuedSeconds() const;
  std::string driverName() const;

 private:
  explicit AudioDevice(unsigned device) : device_(device) {}
  unsigned device_;  // SDL_AudioDeviceID
  bool paused_ = false;
  std::unique_ptr<float[]> buffer_;
  int bufferFrames_ = 0;
};

}  // namespace sr
