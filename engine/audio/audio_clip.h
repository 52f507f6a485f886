#pragma once
// AudioClip: one sound as mono PCM samples (32-bit float, -1..1) at 44.1 or 48 kHz, made
// from a recipe by the clip library. Its length is known from the recipe at once; its
// samples are made only when an output will mix them (clip_library.h), so a run that mixes
// nothing never makes any, and its voices keep time by the length alone. Once made the
// clip never changes, and it lives as long as the engine, so playing voices may point at it.

#include <string>
#include <vector>

namespace sr {

struct AudioClip {
  std::string name;       // "gem", from "sounds/gem.json": what logs and recordings show
  std::string assetPath;  // "sounds/gem.json"
  int sampleRateHz = 44100;
  int frames = 0;              // the length, from the recipe, before and after the samples
  std::vector<float> samples;  // empty until made; then `frames` of them

  // A clip put together by hand (tests) has samples and no recipe: they are its length.
  int frameCount() const { return samples.empty() ? frames : static_cast<int>(samples.size()); }
  double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRateHz; }
};

}  // namespace sr
