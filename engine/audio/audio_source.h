#pragma once
// AudioSource: a component that plays clips through a mixer group. Its own clip (`clip`)
// plays with play() and stops with stop(); one-shots (playOneShot) each add a voice that
// plays to its end, overlapping whatever else the source plays. Any stage may call it; the
// sound starts in the frame's presentation stage (AudioSystem).
//
// A source that is hidden, disabled or being destroyed plays nothing; hiding or disabling it
// stops all its voices. Its volume is read live, so lowering it fades what is playing. A play
// without a clip, or of a recipe that is missing or refused, is reported once per source and
// clip in the log, and stays silent.
//
// Scene file: { "type": "AudioSource", "clip": "sounds/music.json", "volume": 1,
//               "loop": true, "playOnStart": true, "group": "Music" }

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <string>
#include <string_view>

namespace sr {

class AudioSource : public Component {
 public:
  static constexpr const char* TypeName = "AudioSource";
  static void reflect(TypeBuilder<AudioSource>& t);

  ClipRef clip;                  // its own clip; empty: none
  float volume = 1;              // 0..1 (values outside are clamped when mixed)
  bool loop = false;             // its own clip starts again at its end
  bool playOnStart = false;      // play() before its first frame
  std::string group = "Master";  // mixer group

  // Starts its own clip from the beginning (again, if it was playing).
  void play();
  // Ends every voice of this source: its own clip and its one-shots.
  void stop();
  // Its own clip is sounding (one-shots do not count).
  bool isPlaying() const;
  // Plays `oneShot` once, at `volumeScale` (clamped to 0..1) times the source's volume,
  // beside anything already playing.
  void playOneShot(ClipRef oneShot, float volumeScale = 1);
  // The same for the recipe at `clipPath` ("sounds/gem.json"), made on first use.
  void playOneShot(std::string_view clipPath, float volumeScale = 1);
  // Voices of this source now sounding, its own clip and one-shots together.
  int voiceCount() const;

  void onStart() override;
  void onDisable() override;

 private:
  bool canPlay() const;
  // Logs once per source and `what` why nothing plays.
  void reportSilent(const std::string& what, const std::string& why);
};

}  // namespace sr
