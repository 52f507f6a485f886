#include "engine/audio/sound_synth.h"

#include "engine/math/scalar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace sr {

namespace {

constexpr double TwoPi = 6.283185307179586;

// xorshift32: small, fast, and the same on every platform.
struct NoiseSource {
  std::uint32_t state;
  explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;  // -1..1
  }
};

// One cycle of a sine, read with linear interpolation: the error is below 5e-6 (about
// -106 dB), far under what a 16-bit device reproduces, at a fraction of a sin() per sample.
constexpr int SineTableSize = 1024;

const std::array<float, SineTableSize + 1>& sineTable() {
  static const std::array<float, SineTableSize + 1> table = [] {
    std::array<float, SineTableSize + 1> t{};
    for (int i = 0; i <= SineTableSize; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(TwoPi * i / SineTableSize));
    return t;
  }();
  return table;
}

// A stretch of a note over which the envelope's level is a straight line:
// level(i) = startLevel + levelStep * (i - begin), for note samples begin..end-1.
struct Segment {
  std::int64_t begin;
  std::int64_t end;
  float startLevel;
  float levelStep;
};

// The first sample at or after `seconds` into the note.
std::int64_t sampleAt(double seconds, int rate) { return static_cast<std::int64_t>(std::ceil(seconds * rate)); }

// Attack, decay, sustain and release as at most four straight segments, clipped to the
// note's held time; the release falls from the level the note had reached.
int envelopeSegments(const Envelope& e, float held, int rate, std::int64_t count, std::array<Segment, 4>& out) {
  const double r = rate;
  const std::int64_t heldEnd = std::min(sampleAt(held, rate), count);
  const std::int64_t attackEnd = std::min(sampleAt(e.attackSeconds, rate), heldEnd);
  const std::int64_t decayEnd =
      std::min(std::max(sampleAt(static_cast<double>(e.attackSeconds) + e.decaySeconds, rate), attackEnd), heldEnd);
  int n = 0;
  if (attackEnd > 0) out[n++] = {0, attackEnd, 0.0f, static_cast<float>(1.0 / (e.attackSeconds * r))};
  if (decayEnd > attackEnd) {
    const float fall = 1.0f - e.sustainLevel;
    const double into = static_cast<double>(attackEnd) / r - e.attackSeconds;
    out[n++] = {attackEnd, decayEnd, static_cast<float>(1.0 - fall * into / e.decaySeconds),
                static_cast<float>(-fall / (e.decaySeconds * r))};
  }
  if (heldEnd > decayEnd) out[n++] = {decayEnd, heldEnd, e.sustainLevel, 0.0f};
  if (count > heldEnd && e.releaseSeconds > 0) {
    const float from = e.heldLevelAt(held);
    const double into = static_cast<double>(heldEnd) / r - held;
    out[n++] = {heldEnd, count, static_cast<float>(from * (1.0 - into / e.releaseSeconds)),
                static_cast<float>(-from / (e.releaseSeconds * r))};
  }
  return n;
}

struct Note {
  float startSeconds;
  float hz;       // tone frequency, or noise cutoff (0: white noise)
  float glideHz;  // 0: no glide
};

// The running state of one note's oscillator: its phase and pitch, the glide still to go,
// and for noise the low-pass filter.
struct Oscillator {
  double phase = 0;  // 0..1
  double hz = 0;
  double invRate = 0;
  double glidePerSample = 1;
  std::int64_t glideLeft = 0;  // samples in which the pitch still glides
  // Noise only: the one-pole low-pass and its coefficient, recomputed every few samples
  // while the cutoff glides (an exp() per sample buys nothing audible).
  float filtered = 0;
  float cutoffCoefficient = 0;
  int cutoffCountdown = 0;
  NoiseSource* noise = nullptr;

  static constexpr int CutoffUpdateSamples = 16;

  void glide() {
    if (glideLeft > 0) {
      hz *= glidePerSample;
      --glideLeft;
    }
  }
  void advancePhase() {
    phase += hz * invRate;
    if (phase >= 1.0) phase -= std::floor(phase);
  }
  void updateCutoff() {
    cutoffCoefficient = static_cast<float>(1.0 - std::exp(-TwoPi * hz * invRate));
    cutoffCountdown = glideLeft > 0 ? CutoffUpdateSamples : -1;
  }

  template <Waveform Wave>
  float next() {
    float sample;
    if constexpr (Wave == Waveform::Noise) {
      float white = noise->next();
      if (hz > 0) {
        // One-pole low-pass: the cutoff colours the noise (a whoosh sweeps it).
        if (cutoffCountdown == 0) updateCutoff();
        if (cutoffCountdown > 0) --cutoffCountdown;
        filtered += cutoffCoefficient * (white - filtered);
        sample = filtered;
      } else {
        sample = white;
      }
    } else {
      if constexpr (Wave == Waveform::Sine) {
        const auto& table = sineTable();
        const double at = phase * SineTableSize;
        const auto index = static_cast<std::size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(index));
        sample = table[index] + frac * (table[index + 1] - table[index]);
      } else if constexpr (Wave == Waveform::Square) {
        sample = phase < 0.5 ? 1.0f : -1.0f;
      } else if constexpr (Wave == Waveform::Saw) {
        sample = static_cast<float>(2.0 * phase - 1.0);
      } else {
        sample = static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
      }
      advancePhase();
    }
    glide();
    return sample;
  }

  // Adds `n` samples into `out`, scaled by a gain that moves in a straight line from `gain`.
  template <Waveform Wave>
  void addInto(float* out, std::int64_t n, float gain, float gainStep) {
    for (std::int64_t k = 0; k < n; ++k) out[k] += next<Wave>() * (gain + gainStep * static_cast<float>(k));
  }

  void addInto(Waveform wave, float* out, std::int64_t n, float gain, float gainStep) {
    switch (wave) {
      case Waveform::Sine: return addInto<Waveform::Sine>(out, n, gain, gainStep);
      case Waveform::Square: return addInto<Waveform::Square>(out, n, gain, gainStep);
      case Waveform::Saw: return addInto<Waveform::Saw>(out, n, gain, gainStep);
      case Waveform::Triangle: return addInto<Waveform::Triangle>(out, n, gain, gainStep);
      case Waveform::Noise: return addInto<Waveform::Noise>(out, n, gain, gainStep);
    }
  }
};

class LayerRenderer {
 public:
  LayerRenderer(const SoundLayer& layer, const SoundRecipe& recipe, std::vector<float>& out, std::uint32_t noiseSeed)
      : layer_(layer), out_(out), rate_(recipe.sampleRateHz), wrap_(recipe.loop), noise_(noiseSeed) {}

  void render(const Note& note) {
    const float held = layer_.heldSeconds();
    const float seconds = held + layer_.envelope.releaseSeconds;
    const auto first = static_cast<std::int64_t>(std::lround(static_cast<double>(note.startSeconds) * rate_));
    const auto count = static_cast<std::int64_t>(std::ceil(static_cast<double>(seconds) * rate_));
    const auto size = static_cast<std::int64_t>(out_.size());

    Oscillator osc;
    osc.hz = note.hz;
    osc.invRate = 1.0 / rate_;
    osc.noise = &noise_;
    // The pitch glides exponentially (even steps in musical interval) over the held time,
    // as one multiplication per sample.
    if (note.glideHz > 0 && note.hz > 0) {
      osc.glidePerSample = std::pow(note.glideHz / note.hz, 1.0 / (static_cast<double>(held) * rate_));
      osc.glideLeft = static_cast<std::int64_t>(static_cast<double>(held) * rate_);
    }
    if (layer_.wave == Waveform::Noise && osc.hz > 0) osc.updateCutoff();

    std::array<Segment, 4> segments;
    const int segmentCount = envelopeSegments(layer_.envelope, held, rate_, count, segments);
    const float volume = layer_.volume;
    for (int s = 0; s < segmentCount; ++s) {
      const Segment& seg = segments[static_cast<std::size_t>(s)];
      // Each segment is written in runs of consecutive clip samples: past the clip's end a
      // looping clip wraps to its start, and any other stops.
      for (std::int64_t i = seg.begin; i < seg.end;) {
        std::int64_t at = first + i;
        if (at >= size) {
          if (!wrap_) return;
          at %= size;
        }
        const std::int64_t run = std::min(seg.end - i, size - at);
        const float level = seg.startLevel + seg.levelStep * static_cast<float>(i - seg.begin);
        osc.addInto(layer_.wave, out_.data() + at, run, level * volume, seg.levelStep * volume);
        i += run;
      }
    }
  }

 private:
  const SoundLayer& layer_;
  std::vector<float>& out_;
  int rate_;
  bool wrap_;
  NoiseSource noise_;
};

}  // namespace

AudioClip synthesize(const SoundRecipe& recipe, std::string name, std::string assetPath) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.assetPath = std::move(assetPath);
  clip.sampleRateHz = recipe.sampleRateHz;
  clip.frames = recipe.clipFrames();
  clip.samples.assign(static_cast<std::size_t>(clip.frames), 0.0f);

  for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
    const SoundLayer& layer = recipe.layers[l];
    // Each layer draws its own noise, so adding a layer leaves the others' samples alone.
    std::uint32_t seed = static_cast<std::uint32_t>(recipe.seed) * 2654435761u + static_cast<std::uint32_t>(l) * 40503u;
    LayerRenderer renderer(layer, recipe, clip.samples, seed);
    if (!layer.isSequence()) {
      renderer.render({layer.startSeconds, layer.pitch.hz, layer.glideTo.hz});
      continue;
    }
    for (int r = 0; r < layer.repeatCount; ++r)
      for (std::size_t n = 0; n < layer.notes.size(); ++n) {
        if (layer.notes[n].isRest()) continue;
        float step = static_cast<float>(static_cast<std::size_t>(r) * layer.notes.size() + n);
        renderer.render({layer.startSeconds + step * layer.stepSeconds, layer.notes[n].hz, layer.glideTo.hz});
      }
  }
  for (float& s : clip.samples) s = clamp(s * recipe.volume, -1.0f, 1.0f);
  return clip;
}

}  // namespace sr
