#pragma once
// The synthesiser: turns a checked sound recipe into clip samples. Load time only (the clip
// library calls it once per recipe). Deterministic: the same recipe gives the same samples,
// bit for bit, on every run (noise comes from a generator seeded by the recipe).

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace sr {

// Renders every note of every layer into one mono clip of recipe.clipSeconds() at
// recipe.sampleRateHz, sums the layers, applies the recipe's volume and clips to -1..1.
AudioClip synthesize(const SoundRecipe& recipe, std::string name, std::string assetPath);

}  // namespace sr
