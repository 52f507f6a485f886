/*
 * Turns play and stop requests on a component into voices held by the engine's AudioSystem. The
 * source keeps no playback state: starting, stopping and counting all go through that system,
 * which finds voices by their source. Play requests first pass canPlay(), then need a clip, or
 * else they are logged and dropped.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/runtime/engine.h"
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

void AudioSource::onStart() {
  if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

bool AudioSource::canPlay() const { return isActiveAndEnabled() && !object().destroyPending(); }

// The key joins object path and `what`; both empty-clip cases pass "", so they share one report
// per object.
void AudioSource::reportSilent(const std::string& what, const std::string& why) {
  const std::string& path = object().path();
  engine().log().infoOnce("audio-silent:" + path + "|" + what,
                          "audio: object \"" + path + "\": AudioSource stays silent: " + why);
}

void AudioSource::play() {
  if (!canPlay()) return;
  if (!clip) {
    reportSilent("", "no clip to play");
    return;
  }
  // The last false marks the source's own clip, which makes startVoice() end the previous one
  // while one-shots play on.
  engine().audio().startVoice(*this, *clip.clip, 1, loop, false);
}

void AudioSource::stop() { engine().audio().stopVoices(*this, true); }

bool AudioSource::isPlaying() const { return engine().audio().voiceCountOf(*this, true) > 0; }

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
  if (!canPlay()) return;
  if (!oneShot) {
    reportSilent("", "no clip to play once");
    return;
  }
  // Only the scale is fixed here (1.5 becomes 1); the source's volume is read at each mix.
  engine().audio().startVoice(*this, *oneShot.clip, clamp01(volumeScale), false, true);
}

void AudioSource::playOneShot(std::string_view clipPath, float volumeScale) {
  // Checked before reserve(), so a source that cannot play never causes a recipe to be read.
  if (!canPlay()) return;
  std::string error;
  // Its samples are made by the play only where an output mixes them.
  ClipRef found{engine().audio().clips().reserve(clipPath, &error)};
  if (!found) {
    reportSilent(std::string(clipPath), error);
    return;
  }
  playOneShot(found, volumeScale);
}

int AudioSource::voiceCount() const { return engine().audio().voiceCountOf(*this, false); }

}  // namespace sr
