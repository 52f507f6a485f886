#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/core/struct_codec.h"
#include "engine/math/scalar.h"
#include "engine/assets/asset_reader.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace sr {

namespace {

// Keeps the voices for which `keep` is true, in order, without reallocating.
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

// Adds `frameCount` frames of `voice` at `rateHz` into `out`, scaled by a gain ramping from
// `startGain` to `endGain`; marks the voice ended when it runs out within the block.
void mixVoice(Voice& voice, float* out, int frameCount, int rateHz, float startGain, float endGain) {
  const std::vector<float>& samples = voice.clip->samples;
  const std::size_t size = samples.size();
  if (size == 0) {
    voice.ended = true;
    return;
  }
  const double stepFrames = static_cast<double>(voice.clip->sampleRateHz) / rateHz;
  const float gainStep = (endGain - startGain) / static_cast<float>(frameCount);
  double cursor = voice.cursorFrames;

  if (stepFrames == 1.0 && cursor == std::floor(cursor)) {
    // Same rate, on a sample: a plain scaled copy, in runs up to the clip's end.
    auto index = static_cast<std::size_t>(cursor);
    int i = 0;
    while (i < frameCount) {
      if (index >= size) {
        if (!voice.loop) {
          voice.ended = true;
          return;
        }
        index = 0;
      }
      const int run = static_cast<int>(std::min<std::size_t>(size - index, static_cast<std::size_t>(frameCount - i)));
      for (int k = 0; k < run; ++k, ++i)
        out[i] += samples[index + static_cast<std::size_t>(k)] * (startGain + gainStep * static_cast<float>(i + 1));
      index += static_cast<std::size_t>(run);
    }
    voice.cursorFrames = static_cast<double>(index);
    voice.ended = !voice.loop && index >= size;
    return;
  }

  // Another rate: positions in 32.32 fixed point, so a run up to the clip's last sample is a
  // tight loop without bounds checks (integer steps are exact, where a double cursor would
  // need a check each sample), and the edge is handled once per pass.
  constexpr double One = 4294967296.0;  // 2^32
  const auto step = static_cast<std::uint64_t>(std::llround(stepFrames * One));
  const std::uint64_t lastFixed = static_cast<std::uint64_t>(size - 1) << 32;
  const std::uint64_t endFixed = static_cast<std::uint64_t>(size) << 32;
  auto pos = static_cast<std::uint64_t>(cursor * One);
  int i = 0;
  while (i < frameCount) {
    if (pos >= endFixed) {
      if (!voice.loop) {
        voice.ended = true;
        return;
      }
      pos %= endFixed;
    }
    if (pos < lastFixed) {
      const auto run = static_cast<int>(std::min<std::uint64_t>((lastFixed - pos + step - 1) / step,
                                                                static_cast<std::uint64_t>(frameCount - i)));
      for (int k = 0; k < run; ++k, ++i, pos += step) {
        const auto index = static_cast<std::size_t>(pos >> 32);
        const float frac = static_cast<float>(pos & 0xffffffffu) * (1.0f / 4294967296.0f);
        const float a = samples[index];
        out[i] += (a + (samples[index + 1] - a) * frac) * (startGain + gainStep * static_cast<float>(i + 1));
      }
      continue;
    }
    // Between the last sample and the end: a loop leads back into its start, a clip ends in
    // silence.
    const float frac = static_cast<float>(pos & 0xffffffffu) * (1.0f / 4294967296.0f);
    const float a = samples[size - 1];
    const float b = voice.loop ? samples[0] : 0.0f;
    out[i] += (a + (b - a) * frac) * (startGain + gainStep * static_cast<float>(i + 1));
    ++i;
    pos += step;
  }
  voice.cursorFrames = static_cast<double>(pos) / One;
  voice.ended = !voice.loop && pos >= endFixed;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), clips_(engine.assets(), engine.registry()) {
  voices_.reserve(64);
}

AudioSystem::~AudioSystem() = default;

Mixer& AudioSystem::mixer() {
  if (!mixerLoaded_) loadMixer(MixerAsset);
  return mixer_;
}

bool AudioSystem::loadMixer(const std::string& assetPath) {
  mixerLoaded_ = true;
  std::string error;
  MixerSetup setup;
  auto document = engine_.assets().readJson(assetPath, &error);
  if (document && readStructAsset(*document, setup, engine_.registry(), &error)) {
    mixer_.configure(setup);
    lastGroupGains_.assign(static_cast<std::size_t>(mixer_.groupCount()), -1.0f);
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
  // Without an output that mixes, the voice keeps time by the clip's length alone.
  if (clips_.makingSamples()) clips_.make(clip);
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
  // The log prefixes the game time.
  engine_.log().trace("audio: play " + record.clip + " on " + record.sourcePath + " (" +
                      (oneShot ? "one-shot" : loop ? "loop" : "clip") + ", " + record.group + ")");
  output().played(record);
}

void AudioSystem::stopVoices(const AudioSource& source, bool oneShotsToo) {
  keepVoices(voices_, [&](const Voice& v) { return !(v.source.get() == &source && (oneShotsToo || !v.oneShot)); });
}

int AudioSystem::voiceCountOf(const AudioSource& source, bool ownClipOnly) const {
  int count = 0;
  for (const Voice& v : voices_) count += v.source.get() == &source && (!ownClipOnly || !v.oneShot);
  return count;
}

void AudioSystem::dropVoicesOfGoneSources() {
  keepVoices(voices_, [](const Voice& v) { return v.source.alive(); });
}

void AudioSystem::removeEndedVoices() {
  keepVoices(voices_, [](const Voice& v) { return !v.ended; });
}

void AudioSystem::mix(float* out, int frameCount, int rateHz) {
  assert(rateHz > 0 && frameCount >= 0);
  std::fill(out, out + frameCount, 0.0f);
  dropVoicesOfGoneSources();
  if (frameCount == 0) return;
  if (!mixedOnce_) {
    // Samples are wanted from the first mix on; voices started before it (an output attached
    // after they began) get theirs now, and every later voice gets them as it starts, so
    // every voice mixed has samples. This is kept apart from the library's own switch:
    // that may be thrown before any mix (a runner opening a device), after voices already
    // started without samples.
    mixedOnce_ = true;
    clips_.makeSamples();
    for (const Voice& v : voices_)
      if (v.clip->samples.empty()) clips_.make(*v.clip);
  }
  Mixer& m = mixer();
  const auto blockSize = static_cast<std::size_t>(frameCount);
  if (groupScratch_.size() < blockSize) groupScratch_.resize(blockSize);
  lastGroupGains_.resize(static_cast<std::size_t>(m.groupCount()), -1.0f);
  float* sum = groupScratch_.data();
  const auto frames = static_cast<float>(frameCount);

  for (int g = 0; g < m.groupCount(); ++g) {
    bool sounding = false;
    for (Voice& v : voices_) {
      if (v.group != g) continue;
      if (!sounding) std::fill(sum, sum + frameCount, 0.0f);
      sounding = true;
      const float gain = clamp01(v.source.get()->volume) * v.volumeScale;
      mixVoice(v, sum, frameCount, rateHz, v.lastGain < 0 ? gain : v.lastGain, gain);
      v.lastGain = gain;
    }
    // The group's gain is followed even while it is quiet, so a voice that starts after a
    // switch does not ramp from a stale value.
    float& last = lastGroupGains_[static_cast<std::size_t>(g)];
    const float gain = m.groupGain(g);
    const float start = last < 0 ? gain : last;
    last = gain;
    if (!sounding || (start == 0 && gain == 0)) continue;
    const float step = (gain - start) / frames;
    for (int i = 0; i < frameCount; ++i) out[i] += sum[i] * (start + step * static_cast<float>(i + 1));
  }
  for (int i = 0; i < frameCount; ++i) out[i] = clamp(out[i], -1.0f, 1.0f);
  removeEndedVoices();
}

void AudioSystem::advance(float seconds) {
  dropVoicesOfGoneSources();
  for (Voice& v : voices_) {
    const double length = static_cast<double>(v.clip->frameCount());
    v.cursorFrames += static_cast<double>(seconds) * v.clip->sampleRateHz;
    if (v.cursorFrames < length) continue;
    if (v.loop) v.cursorFrames = std::fmod(v.cursorFrames, length);
    else v.ended = true;
  }
  removeEndedVoices();
}

void AudioSystem::present(float gameSeconds) {
  // A voice whose source was destroyed this frame makes no sound in its block.
  dropVoicesOfGoneSources();
  if (!output().present(*this, gameSeconds)) advance(gameSeconds);
  // Clips a scene named but nobody has played yet are made one a frame, after the frame's
  // sound has gone out, so a later first play finds them ready.
  clips_.makeNextPending();
}

}  // namespace sr
