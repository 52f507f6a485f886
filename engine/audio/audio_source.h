#pragma once
// AudioSource: a component that plays clips through a mixer group. Its own clip (`clip`)
// plays with play() and stops with stop(); one-shots (playOneShot) each add a voice that
// plays to its end, overlapping whatever else the source plays. Clips are named by their
// recipe's asset path ("sounds/gem.json"). Any stage may call it; sound starts in the
// frame's audio block (AudioSystem).
//
// A source that is hidden, disabled or being destroyed plays nothing; hiding it stops all
// its voices. A clip that is missing or refused is reported once per source and clip in the
// log, and that play stays silent.
//
// Scene file: { "type": "AudioSource", "clip": "sounds/music.json", "volume": 1,
//               "loop": true, "playOnStart": true, "group": "Music" }

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <string>
#include <string_view>

namespace sr {

struct AudioClip;

class AudioSource : public Component {
 public:
  static constexpr const char* TypeName = "AudioSource";
  static void reflect(TypeBuilder<AudioSource>& t);

  std::string clip;            // asset path of its own clip; empty: none
  float volume = 1;            // 0..1; read live, so a fade acts on playing voices
  bool loop = false;           // its own clip starts again at its end
  bool playOnStart = false;    // play() before its first frame
  std::string group = "Master";  // mixer group

  // Starts its own clip from the beginning (again, if it was playing).
  void play();
  // Ends every voice of this source: its own clip and its one-shots.
  void stop();
  // Its own clip is sounding (one-shots do not count).
  bool isPlaying() const;
  // Plays the clip at `clipPath` once, at `volumeScale` (0..1) times the source's volume,
  // beside anything already playing.
  void playOneShot(std::string_view clipPath, float volumeScale = 1);
  // Voices of this source now sounding, its own clip and one-shots together.
  int voiceCount() const;

  void onCreate() override;
  void onStart() override;
  void onDisable() override;

 private:
  // The clip at `path`, or nullptr after reporting why (once per source and path).
  const AudioClip* resolve(std::string_view path);
  bool canPlay() const;
};

}  // namespace sr
