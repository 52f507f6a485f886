#pragma once
// Reads a particle effect asset into a ParticleEffect, refusing bad data with one message
// that names the file, line and column, the field and what was expected:
//   assets/effects/puff.json:4:22: lifetimeSeconds: expected a number from 0.001 to 60 or
//   [min, max] of them, got "long"
// The ParticleWorld calls it when an effect is first named; load time only.
//
// The format (JSON with comments; every key not listed is refused):
//   {
//     "durationSeconds": 1,         // optional, 1: one emission cycle
//     "loop": false,                // optional: cycle again until stopped
//     "ratePerSecond": 20,          // optional, 0: particles per second during the cycle
//     "bursts": [{"timeSeconds": 0, "count": 30}],   // optional; times within the cycle
//     "maxParticles": 100,          // optional, 100: alive at once
//     "lifetimeSeconds": [0.4, 0.8],   // required; a number, or [min, max] drawn per particle
//     "speed": [2, 4],              // required: metres per second at birth
//     "size": 0.3,                  // required: metres across at birth
//     "spreadDegrees": 180,         // optional, 0: cone around the emitter's up axis
//                                   //   (90: a half sphere, 180: every direction)
//     "radius": 0.2,                // optional, 0: born within this ball around the emitter
//     "space": "world",             // optional: "world" or "local" (moves with the emitter)
//     "gravity": 9.8,               // optional, 0: metres per second squared, down
//     "sizeOverLife": [[0, 1], [1, 0]],          // optional: [t, factor], t from 0 to 1
//     "colorOverLife": [[0, "#ffffff"], [1, "#ffffff00"]],   // optional: [t, colour]
//     "texture": "textures/dot.json",   // optional: a texture key (see TextureLibrary)
//     "additive": false             // optional: glow (adds light) instead of alpha blending
//   }
// An effect must emit something: a rate above 0 or at least one burst. Key times of a
// curve go forward.

#include "engine/assets/json_document.h"
#include "engine/particles/particle_effect.h"

#include <memory>
#include <string>

namespace sr {

class TextureLibrary;

// The effect described by `document` (read from `assetPath`), or nullptr with `error` set
// to the located refusal. `textures` resolves "texture"; with none, naming one is refused.
std::unique_ptr<ParticleEffect> readParticleEffect(const JsonDocument& document, const std::string& assetPath,
                                                   TextureLibrary* textures, std::string& error);

}  // namespace sr
