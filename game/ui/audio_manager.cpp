/*
 * Applies the stored music and sound choices to the mixer at creation, then serves one-shot
 * effects, the two switches and the music fade. A toggle sets a mixer parameter and writes the
 * flag, while creation only reads the flags. The fade lowers the music source's own volume and
 * leaves the mixer parameter alone, so the switch and the fade act independently. A group or
 * parameter name the mixer lacks is logged and the game plays on.
 */
#include "game/ui/audio_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/store_keys.h"
#include "game/core/stored_flag.h"

namespace sr::game {

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
  t.field("musicMixer", &AudioManager::musicMixer)
      .field("sfxMixer", &AudioManager::sfxMixer)
      .field("musicAudioSource", &AudioManager::musicAudioSource)
      .field("lowAudioSource", &AudioManager::lowAudioSource)
      .field("collectGem", &AudioManager::collectGem)
      .field("gate", &AudioManager::gate)
      .field("attack", &AudioManager::attack)
      .field("punch", &AudioManager::punch)
      .field("beforekick", &AudioManager::beforekick)
      .field("endKick", &AudioManager::endKick)
      .field("click", &AudioManager::click)
      .field("wallButton", &AudioManager::wallButton)
      .operation("MusicToggle", &AudioManager::musicToggle)
      .operation("SFXToggle", &AudioManager::sfxToggle)
      .operation("VolumeDownMusic", &AudioManager::volumeDownMusic);
}

void AudioManager::onCreate() {
  // A later copy must return before the mixer calls below, which belong to the survivor alone.
  if (!engine().instances().claimSurvivor(*this)) return;  // a later copy: its object is going
  checkGroup(musicMixer, "musicMixer");
  checkGroup(sfxMixer, "sfxMixer");
  // The player's choice from an earlier run; set on the mixer only, so nothing is written.
  setParameter(MusicVolumeParameter, storedMusicOn(engine().store()) ? MusicOnDb : OffDb);
  setParameter(SfxVolumeParameter, storedSoundOn(engine().store()) ? SfxOnDb : OffDb);
}

bool AudioManager::storedMusicOn(const PreferenceStore& store) { return readStoredFlag(store, StoreKeys::Music, true); }

bool AudioManager::storedSoundOn(const PreferenceStore& store) { return readStoredFlag(store, StoreKeys::Sound, true); }

void AudioManager::checkGroup(const std::string& group, const char* field) {
  // A negative index means the mixer has no such group. The log key holds the group and not the
  // field, so if both fields name the same missing group, only the first is reported.
  if (engine().audio().mixer().findGroup(group) >= 0) return;
  engine().log().infoOnce("AudioManager/group/" + group,
                          "AudioManager at " + object().path() + ": " + field + " names the mixer group \"" + group +
                              "\", which " + AudioSystem::MixerAsset + " does not have");
}

void AudioManager::playSFX(ClipRef sfx) {
  if (AudioSource* source = lowAudioSource.get()) source->playOneShot(sfx);
}

// The choice is stored even when the mixer lacks the parameter, so it still holds for the next
// run.
void AudioManager::musicToggle(bool on) {
  setParameter(MusicVolumeParameter, on ? MusicOnDb : OffDb);
  writeStoredFlag(engine().store(), StoreKeys::Music, on);
}

void AudioManager::sfxToggle(bool on) {
  setParameter(SfxVolumeParameter, on ? SfxOnDb : OffDb);
  writeStoredFlag(engine().store(), StoreKeys::Sound, on);
}

void AudioManager::setParameter(const char* parameter, float db) {
  if (engine().audio().mixer().setParameterDb(parameter, db)) return;
  engine().log().infoOnce(std::string("AudioManager/parameter/") + parameter,
                          std::string("AudioManager: the mixer exposes no parameter \"") + parameter + "\" (" +
                              AudioSystem::MixerAsset + "); the switch does nothing");
}

void AudioManager::volumeDownMusic() {
  if (!musicAudioSource) return;
  startRoutine(volumeDownMusicRoutine());
}

Routine AudioManager::volumeDownMusicRoutine() {
  // From 1.0 the fifth step leaves about 3e-8 in 32-bit float, so a full fade is six steps
  // and five waits; the comparison is kept as it is rather than rounded, to keep that pace.
  for (;;) {
    // Looked up again after every wait, because the source may have been destroyed during it; the
    // fade then just ends.
    AudioSource* music = musicAudioSource.get();
    if (!music) co_return;
    music->volume -= FadeStepVolume;
    // The number of steps depends on the starting volume: from 0.5 it goes 0.3, 0.1, then about
    // -0.1, so the music stops on the third step, after two waits (0.2 s).
    if (music->volume <= 0) {
      music->stop();
      co_await nextFrame();
      co_return;
    }
    co_await seconds(FadeStepSeconds);
  }
}

}  // namespace sr::game
