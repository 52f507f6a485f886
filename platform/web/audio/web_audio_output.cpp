/*
 * Tops up the page's sound queue once per presented frame. present works out how many sample
 * frames the queue lacks, has the AudioSystem mix just that many into block_ and pushes them
 * through the JavaScript bridges.
 */
#include "platform/web/audio/web_audio_output.h"

#include "engine/audio/audio_system.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace sr {
namespace {

// The page's sound queue (web_audio.js); each bridge is harmless before it exists.
EM_JS(int, pageAudioRate, (), {
  const audio = Module.signrunnerAudio;
  return audio && audio.running() ? audio.sampleRate() : 0;
});
// Uses the audio object unchecked, so it may be called only after pageAudioRate gave a positive
// rate, as present does.
EM_JS(int, pageAudioQueuedFrames, (), { return Module.signrunnerAudio.queuedFrames(); });
// The pointer is a byte address, and the shift by 2 makes it an index of four-byte floats.
// subarray is a view of block_, not a copy.
EM_JS(void, pageAudioPush, (const float* samples, int frameCount), {
  Module.signrunnerAudio.push(HEAPF32.subarray(samples >> 2, (samples >> 2) + frameCount));
});
// The string is allocated on the heap, and the caller must free it.
EM_JS(char*, pageAudioState, (), {
  const audio = Module.signrunnerAudio;
  return allocateUTF8(audio ? audio.state() : "none");
});
EM_JS(void, pageAudioSetPaused, (int paused), {
  if (Module.signrunnerAudio) Module.signrunnerAudio.setPaused(paused !== 0);
});

}  // namespace

bool WebAudioOutput::present(AudioSystem& audio, float gameSeconds) {
  const int rate = pageAudioRate();
  if (rate <= 0) return false;  // locked or paused: the voices move on by game time
  const float ahead = std::clamp(gameSeconds * FramesAhead, MinAheadSeconds, MaxAheadSeconds);
  // A frame of 0.0625 s wants 0.1875 s ahead, 9000 samples at 48000 Hz; with 8000 queued, 1000 are
  // mixed.
  const int missing = static_cast<int>(ahead * static_cast<float>(rate)) - pageAudioQueuedFrames();
  if (missing <= 0) return true;
  block_.resize(static_cast<std::size_t>(missing));
  audio.mix(block_.data(), missing, rate);
  pageAudioPush(block_.data(), missing);
  return true;
}

std::string WebAudioOutput::contextState() {
  char* text = pageAudioState();
  std::string state(text);
  std::free(text);
  return state;
}

void WebAudioOutput::setPaused(bool paused) { pageAudioSetPaused(paused ? 1 : 0); }

}  // namespace sr
