#pragma once
// AudioManager: the game's sound. It plays the effect clips on one source (one-shots, so
// they overlap), holds the music source, switches music and effects on and off through the
// mixer's exposed parameters "MusicVolume" and "SFXVolume", and fades the music out.
//
// A survivor: the first manager of a run registers itself and keeps its object (with the two
// sources, which sit below it) across scene loads, so the music plays on from level to
// level; a copy in a later scene destroys its own object at its creation and does nothing
// else. Others reach it with AudioManager::instance(engine). No per-frame work.
//
// The switches are remembered across runs: MusicToggle and SFXToggle store the choice under
// "Music" and "Sound" (1 on, 0 off), and the surviving manager applies the stored choice to
// the mixer at its creation, before the first level opens. An absent key is on, and only a
// stored 1 is on ("Music" stored as 2 is off). Applying at boot writes nothing.
//
// Scene file (the boot scene):
//   {"name": "Audio", "components": [{"type": "AudioManager", "musicMixer": "Music",
//      "sfxMixer": "SFX", "musicAudioSource": "Audio/Music", "lowAudioSource": "Audio/Effects",
//      "collectGem": "sounds/gem.json", ...}],
//    "children": [{"name": "Music", "components": [{"type": "AudioSource", "group": "Music", ...}]},
//                 {"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]}

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/store/preference_store.h"
#include "game/core/class_instance.h"

#include <string>

namespace sr::game {

class AudioManager : public Component {
 public:
  static constexpr const char* TypeName = "AudioManager";
  static void reflect(TypeBuilder<AudioManager>& t);

  // The exposed mixer parameters and their "on" values; off is the mixer's silence.
  static constexpr const char* MusicVolumeParameter = "MusicVolume";
  static constexpr const char* SfxVolumeParameter = "SFXVolume";
  static constexpr float MusicOnDb = -10.47f;
  static constexpr float SfxOnDb = 0.0f;
  static constexpr float OffDb = -80.0f;
  // The music fade: this much volume off per step, a step every FadeStepSeconds of game time.
  static constexpr float FadeStepVolume = 0.2f;
  static constexpr float FadeStepSeconds = 0.1f;

  // The surviving manager of the run, or nullptr.
  static AudioManager* instance(Engine& engine) { return classInstance<AudioManager>(engine); }

  // ---- scene values
  // The mixer groups the two sources play through; checked against the mixer at creation
  // (a missing group is logged once), as the switches act on the parameters they expose.
  std::string musicMixer = "Music";
  std::string sfxMixer = "SFX";
  ComponentHandle<AudioSource> musicAudioSource;  // the music (its clip, loop, start)
  ComponentHandle<AudioSource> lowAudioSource;    // every sound effect
  ClipRef collectGem;  // a gem picked up by the player or a clone
  ClipRef gate;        // the player passes an ability door
  ClipRef attack;      // a spinning ability fires
  ClipRef punch;       // each punch of the player in the final fight
  ClipRef beforekick;  // any other ability fires; the finishing kick begins
  ClipRef endKick;     // the final enemy is kicked away
  ClipRef click;       // a hand-sign button is pressed
  ClipRef wallButton;  // a colour wall opens

  // ---- operations
  // Plays `sfx` once on lowAudioSource, beside whatever it plays. An empty clip or a missing
  // source plays nothing (the source reports an empty clip itself).
  void playSFX(ClipRef sfx);
  // "MusicVolume" to -10.47 dB when on, -80 dB when off, and the choice stored under "Music".
  // Bound to the music switch.
  void musicToggle(bool on);
  // "SFXVolume" to 0 dB when on, -80 dB when off, and the choice stored under "Sound". Bound
  // to the sound switch.
  void sfxToggle(bool on);
  // Starts the music fade-out: 0.2 off the music source's volume every 0.1 s of game time;
  // the source stops at the first step that leaves 0 or less. Bound to the scene.
  void volumeDownMusic();

  // The player's stored choices, as applied at boot.
  static bool storedMusicOn(const PreferenceStore& store);
  static bool storedSoundOn(const PreferenceStore& store);

  void onCreate() override;

 private:
  // The fade's routine. (An underscore and a capital would start a name reserved in C++.)
  Routine volumeDownMusicRoutine();
  void setParameter(const char* parameter, float db);
  void checkGroup(const std::string& group, const char* field);
};

}  // namespace sr::game
