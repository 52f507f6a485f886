#pragma once
// The engine's AudioOutput on Web Audio: in each frame's presentation stage it pulls from the
// engine's mixer (AudioSystem::mix), at the audio context's own sample rate, what the page's
// sound queue lacks to stay a few frames ahead, and hands it to the page (web_audio.js), whose
// audio node plays the queue. The voices advance by exactly what is heard, as on the desktop.
//
// Browsers start sound only after a gesture: until the page's first tap, click or key has
// started the audio context, and while the page is hidden (its context suspended), nothing is
// mixed and the voices advance by the frame's game time, as with no device at all; the page
// is then silent, not behind.

#include "engine/audio/audio_output.h"

#include <string>
#include <vector>

namespace sr {

class WebAudioOutput final : public AudioOutput {
 public:
  // The queue is kept this many frames of the frame time ahead of the speaker, within
  // MinAheadSeconds..MaxAheadSeconds (the page's node plays in blocks of about 21 ms).
  static constexpr float FramesAhead = 3;
  static constexpr float MinAheadSeconds = 0.05f;
  static constexpr float MaxAheadSeconds = 0.3f;

  bool present(AudioSystem& audio, float gameSeconds) override;

  // "running", "suspended", "closed", or "none" before the first gesture made a context.
  static std::string contextState();
  // Pauses or resumes the page's sound (a hidden page).
  static void setPaused(bool paused);

 private:
  std::vector<float> block_;  // one frame's mix, kept to avoid allocating every frame
};

}  // namespace sr
