/*
 * Keeps SDL's default output fed from the caller's own thread. open() starts SDL's audio subsystem
 * and hands back a playing device; pump() then measures what is still queued, mixes only the
 * shortfall into a reused buffer and appends it. Starting and quitting the subsystem happen under
 * the turn from takeSdlSetUpTurn(), and each successful start is matched by one quit, either on a
 * failed open or in the destructor.
 */
#include "platform/desktop/audio/audio_device.h"

#include "platform/desktop/sdl/sdl_set_up.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace sr {
namespace {

// Standard error sent to /dev/null while it lives. The ALSA library prints its own complaint
// there when a machine has no sound card ("Unknown PCM default"); the caller's one log line
// already says that the game plays silent.
class QuietStandardError {
 public:
  // If the copy of descriptor 2 fails, the stream stays as it is, because the destructor could not
  // put it back.
  QuietStandardError() : saved_(::dup(2)) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && devNull >= 0) ::dup2(devNull, 2);
    if (devNull >= 0) ::close(devNull);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

constexpr float ShortestAheadSeconds = 0.03f;
constexpr float LongestAheadSeconds = 0.3f;
constexpr int BytesPerFrame = AudioDevice::ChannelCount * static_cast<int>(sizeof(float));

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* error) {
  // Descriptor 2 belongs to the whole process, so what other threads write there until open()
  // returns is dropped too.
  QuietStandardError quiet;
  auto quitAudio = [] {
    std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  };
  {
    // The block ends this turn before the device opens: quitAudio() takes a turn itself and must
    // not run while one is held.
    std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("audio: no audio driver: ") + SDL_GetError();
      return nullptr;
    }
  }
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = ChannelCount;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the frame loop
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to what the device takes, so our mix stays in one format.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) {
    // The message is copied before quitAudio(), whose SDL calls could replace it.
    if (error) *error = std::string("audio: no output device: ") + SDL_GetError();
    quitAudio();
    return nullptr;
  }
  // SDL opens a device paused; unpausing it here matches paused_ starting as false.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioDevice>(new AudioDevice(device));
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(device_);
  std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::pump(const MixFunction& mix, float aheadSeconds) {
  if (paused_ || !mix) return;
  const float ahead = std::clamp(aheadSeconds, ShortestAheadSeconds, LongestAheadSeconds);
  // For example, 0.05 s ahead is 2400 frames; with 1800 still queued, 600 are mixed and 2400 bytes
  // are appended.
  const int wantedFrames = static_cast<int>(std::lround(ahead * SampleRate));
  const int queuedFrames = static_cast<int>(SDL_GetQueuedAudioSize(device_) / BytesPerFrame);
  const int missing = wantedFrames - queuedFrames;
  if (missing <= 0) return;
  // The buffer only grows, and the clamp above limits it to 14400 frames.
  if (missing > bufferFrames_) {
    buffer_ = std::make_unique<float[]>(static_cast<std::size_t>(missing) * ChannelCount);
    bufferFrames_ = missing;
  }
  // The buffer still holds the previous block, so it is zeroed to leave silence wherever mix
  // writes nothing.
  std::fill(buffer_.get(), buffer_.get() + static_cast<std::ptrdiff_t>(missing) * ChannelCount, 0.0f);
  mix(buffer_.get(), missing);
  SDL_QueueAudio(device_, buffer_.get(), static_cast<Uint32>(missing * BytesPerFrame));
}

void AudioDevice::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

float AudioDevice::queuedSeconds() const {
  return static_cast<float>(SDL_GetQueuedAudioSize(device_) / BytesPerFrame) / static_cast<float>(SampleRate);
}

std::string AudioDevice::driverName() const {
  // SDL returns null when no audio driver is initialised, and a std::string cannot be built from
  // null.
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "?";
}

}  // namespace sr
