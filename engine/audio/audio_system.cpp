#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/core/engine.h"
#include "engine/core/struct_codec.h"
#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sr {

namespace {

constexpr const char* MixerAsset = "sounds/mixer.json";

// Keeps the voices for which `keep` is true, in order. The predicate may advance a voice,
// which std::remove_if does not allow.
template <class Keep>
void keepVoices(std::vector<Voice>& voices, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < voices.size(); ++i)
    if (keep(voices[i])) {
      if (kept != i) voices[kept] = voices[i];
      ++kept;
    }
  voices.resize(kept);
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), clips_(engine.assets(), engine.registry()), output_(std::make_unique<RecordingAudioOutput>()) {
  voices_.reserve(64);
}

AudioSystem::~AudioSystem() = default;

Mixer& AudioSystem::mixer() {
  if (!mixerLoaded_) {
    mixerLoaded_ = true;
    loadMixer(MixerAsset);
  }
  return mixer_;
}

bool AudioSystem::loadMixer(const std::string& assetPath) {
  mixerLoaded_ = true;
  std::string error;
  MixerSetup setup;
  auto document = engine_.assets().readJson(assetPath, &error);
  if (document && readStructAsset(*document, setup, engine_.registry(), &error)) {
    mixer_.configure(setup);
    // Voices keep group indices; a new tree may number its groups differently.
    for (Voice& v : voices_)
      if (AudioSource* s = v.source.get()) v.group = groupIndexOf(*s);
    return true;
  }
  std::string groups;
  for (int i = 0; i < mixer_.groupCount(); ++i) groups += (i ? ", " : "") + mixer_.groupName(i);
  engine_.log().info("audio: " + error + "; the mixer keeps its groups (" + groups + ")");
  return false;
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
  output_ = std::move(output);
  pendingFrames_ = 0;
}

RecordingAudioOutput* AudioSystem::recording() { return dynamic_cast<RecordingAudioOutput*>(output_.get()); }

int AudioSystem::groupIndexOf(const AudioSource& source) {
  Mixer& m = mixer();
  int index = m.findGroup(source.group);
  if (index >= 0) return index;
  engine_.log().infoOnce("audio-group:" + source.object().path() + "|" + source.group,
                         "audio: object \"" + source.object().path() + "\": AudioSource.group: no mixer group \"" +
                             source.group + "\"; playing through \"" + m.groupName(0) + "\"");
  return 0;
}

void AudioSystem::startVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
  if (!oneShot) stopVoices(source, false);
  Voice v;
  v.clip = &clip;
  v.source = ComponentHandle<AudioSource>(&source);
  v.volumeScale = volumeScale;
  v.group = groupIndexOf(source);
  v.loop = loop;
  v.oneShot = oneShot;
  voices_.push_back(v);

  PlayRecord record;
  record.clip = clip.name;
  record.clipPath = clip.assetPath;
  record.sourcePath = source.object().path();
  record.gameSeconds = engine_.clock().gameTime();
  record.oneShot = oneShot;
  record.loop = loop;
  record.volume = clamp01(source.volume) * volumeScale;
  record.group = mixer_.groupName(v.group);
  if (engine_.log().tracing()) {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", record.gameSeconds);
    engine_.log().trace("audio: play " + record.clip + " on " + record.sourcePath + " at " + at + " (" +
                        (oneShot ? "one-shot" : loop ? "loop" : "clip") + ", " + record.group + ")");
  }
  output_->played(record);
}

void AudioSystem::stopVoices(const AudioSource& source, bool oneShotsToo) {
  keepVoices(voices_, [&](const Voice& v) { return !(v.source.get() == &source && (oneShotsToo || !v.oneShot)); });
}

int AudioSystem::voiceCountOf(const AudioSource& source, bool ownClipOnly) const {
  int count = 0;
  for (const Voice& v : voices_) count += v.source.get() == &source && (!ownClipOnly || !v.oneShot);
  return count;
}

float AudioSystem::gainOf(const Voice& voice) {
  const AudioSource* s = voice.source.get();
  if (!s) return 0;
  return clamp01(s->volume) * voice.volumeScale * mixer().groupGain(voice.group);
}

bool AudioSystem::mixVoice(Voice& voice, float* out, int frameCount, int rateHz) {
  const std::vector<float>& samples = voice.clip->samples;
  const double length = static_cast<double>(samples.size());
  const double stepFrames = static_cast<double>(voice.clip->sampleRateHz) / rateHz;
  const float gain = gainOf(voice);
  const float startGain = voice.lastGain < 0 ? gain : voice.lastGain;
  const float gainStep = frameCount > 0 ? (gain - startGain) / static_cast<float>(frameCount) : 0;
  voice.lastGain = gain;
  double cursor = voice.cursorFrames;
  for (int i = 0; i < frameCount; ++i) {
    if (cursor >= length) {
      if (!voice.loop) return false;
      cursor = std::fmod(cursor, length);
    }
    auto index = static_cast<std::size_t>(cursor);
    float frac = static_cast<float>(cursor - static_cast<double>(index));
    float a = samples[index];
    float b = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
    out[i] += (a + (b - a) * frac) * (startGain + gainStep * static_cast<float>(i + 1));
    cursor += stepFrames;
  }
  voice.cursorFrames = cursor;
  return voice.loop || cursor < length;
}

bool AudioSystem::advanceVoice(Voice& voice, float seconds) {
  const double length = static_cast<double>(voice.clip->samples.size());
  voice.cursorFrames += static_cast<double>(seconds) * voice.clip->sampleRateHz;
  if (voice.cursorFrames < length) return true;
  if (!voice.loop) return false;
  voice.cursorFrames = std::fmod(voice.cursorFrames, length);
  return true;
}

void AudioSystem::present(float seconds) {
  // A voice whose source was destroyed this frame makes no sound in its block.
  keepVoices(voices_, [](const Voice& v) { return v.source.alive(); });
  const int rateHz = output_->sampleRateHz();
  if (rateHz > 0) {
    // Whole frames only; the fraction is carried so the blocks add up to the game time.
    pendingFrames_ += static_cast<double>(seconds) * rateHz;
    const int frameCount = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frameCount;
    block_.assign(static_cast<std::size_t>(frameCount), 0.0f);
    keepVoices(voices_, [&](Voice& v) { return mixVoice(v, block_.data(), frameCount, rateHz); });
    for (float& s : block_) s = clamp(s, -1.0f, 1.0f);
    if (frameCount > 0) output_->submit(block_.data(), frameCount);
  } else {
    keepVoices(voices_, [&](Voice& v) { return advanceVoice(v, seconds); });
  }
}

}  // namespace sr
