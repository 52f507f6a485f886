#include "game/ui/audio_switch.h"

#include "engine/runtime/engine.h"
#include "game/ui/audio_manager.h"

namespace sr::game {

void AudioSwitch::onStart() {
  // The stored choice, which the audio manager applied to the mixer at boot and stores on
  // every flip: a switch shows it in every level and every run.
  const PreferenceStore& store = engine().store();
  on_ = channel == AudioChannel::Music ? AudioManager::storedMusicOn(store) : AudioManager::storedSoundOn(store);
  showState();
}

void AudioSwitch::flip() {
  on_ = !on_;
  showState();
  AudioManager* audio = AudioManager::instance(engine());
  if (!audio) {
    engine().log().infoOnce("AudioSwitch/no-manager",
                            "AudioSwitch at " + object().path() +
                                ": no AudioManager is running (it lives in the boot scene); the switch only turns");
    return;
  }
  if (channel == AudioChannel::Music) audio->musicToggle(on_);
  else audio->sfxToggle(on_);
}

void AudioSwitch::showState() {
  if (Object* mark = offMark.get()) mark->setActive(!on_);
}

}  // namespace sr::game
