#include "engine/audio/sound_synth.h"

#include "engine/math/scalar.h"

#include <algorithm>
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

float oscillator(Waveform wave, double phase) {  // phase in 0..1
  switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(TwoPi * phase));
    case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Triangle: return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
    case Waveform::Noise: break;
  }
  return 0;
}

struct Note {
  float startSeconds;
  float hz;       // tone frequency, or noise cutoff (0: white noise)
  float glideHz;  // 0: no glide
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
    // The pitch glides exponentially (even steps in musical interval) over the held time,
    // as one multiplication per sample.
    double hz = note.hz;
    const double glidePerSample = note.glideHz > 0 && note.hz > 0
                                      ? std::pow(note.glideHz / note.hz, 1.0 / (static_cast<double>(held) * rate_))
                                      : 1.0;
    const std::int64_t glideSamples = static_cast<std::int64_t>(static_cast<double>(held) * rate_);
    double phase = 0;
    float filtered = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      std::int64_t at = first + i;
      if (at >= size) {
        if (!wrap_) break;
        at %= size;
      }
      float t = static_cast<float>(static_cast<double>(i) / rate_);
      float sample;
      if (layer_.wave == Waveform::Noise) {
        float white = noise_.next();
        if (hz > 0) {
          // One-pole low-pass: the cutoff colours the noise (a whoosh sweeps it).
          float a = static_cast<float>(1.0 - std::exp(-TwoPi * hz / rate_));
          filtered += a * (white - filtered);
          sample = filtered;
        } else {
          sample = white;
        }
      } else {
        sample = oscillator(layer_.wave, phase);
        phase += hz / rate_;
        phase -= std::floor(phase);
      }
      if (i < glideSamples) hz *= glidePerSample;
      out_[static_cast<std::size_t>(at)] += sample * layer_.volume * layer_.envelope.levelAt(t, held);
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
  const double seconds = recipe.clipSeconds();
  const auto frames = static_cast<std::size_t>(std::lround(seconds * recipe.sampleRateHz));
  clip.samples.assign(std::max<std::size_t>(frames, 1), 0.0f);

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
