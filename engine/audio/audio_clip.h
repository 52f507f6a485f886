#pragma once
// AudioClip: one sound as mono PCM samples (32-bit float, -1..1) at 44.1 or 48 kHz, made
// from a recipe by the clip library. A clip named by a scene has no samples until the
// library makes them (at its first play at the latest); after that it never changes, and it
// lives as long as the engine, so playing voices may point at it.

#include <string>
#include <vector>

namespace sr {

struct AudioClip {
  std::string name;       // "gem", from "sounds/gem.json": what logs and recordings show
  std::string assetPath;  // "sounds/gem.json"
  int sampleRateHz = 44100;
  std::vector<float> samples;

  int frameCount() const { return static_cast<int>(samples.size()); }
  double lengthSeconds() const { return static_cast<double>(samples.size()) / sampleRateHz; }
};

}  // namespace sr
