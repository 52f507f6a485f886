#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/math/scalar.h"

namespace sr {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnStart", &AudioSource::playOnStart)
      .field("group", &AudioSource::group)
      .operation("Play", &AudioSource::play)
      .operation("Stop", &AudioSource::stop);
}

void AudioSource::onCreate() {
  // Synthesised at scene load rather than at the first play, in the middle of the game.
  if (!clip.empty()) resolve(clip);
}

void AudioSource::onStart() {
  if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

bool AudioSource::canPlay() const { return isActiveAndEnabled() && !object().destroyPending(); }

const AudioClip* AudioSource::resolve(std::string_view path) {
  Log& log = engine().log();
  std::string where = "object \"" + object().path() + "\": AudioSource";
  if (path.empty()) {
    log.infoOnce("audio-none:" + object().path(), "audio: " + where + ": no clip to play");
    return nullptr;
  }
  std::string error;
  const AudioClip* found = engine().audio().clip(path, &error);
  if (!found)
    log.infoOnce("audio-clip:" + object().path() + "|" + std::string(path),
                 "audio: " + where + " stays silent: " + error);
  return found;
}

void AudioSource::play() {
  if (!canPlay()) return;
  if (const AudioClip* c = resolve(clip)) engine().audio().startVoice(*this, *c, 1, loop, false);
}

void AudioSource::stop() { engine().audio().stopVoices(*this, true); }

bool AudioSource::isPlaying() const { return engine().audio().voiceCountOf(*this, true) > 0; }

void AudioSource::playOneShot(std::string_view clipPath, float volumeScale) {
  if (!canPlay()) return;
  if (const AudioClip* c = resolve(clipPath)) engine().audio().startVoice(*this, *c, clamp01(volumeScale), false, true);
}

int AudioSource::voiceCount() const { return engine().audio().voiceCountOf(*this, false); }

}  // namespace sr
