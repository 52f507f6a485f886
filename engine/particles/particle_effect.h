#pragma once
// ParticleEffect: how one kind of effect looks and behaves, as read from its asset file (see
// particle_effect_reader.h for the format): when and how many particles it emits, how they
// leave the emitter, how long they live and how their size and colour change over their
// life. Immutable once read and shared by every ParticleEmitter that names the same file;
// the ParticleWorld owns it for the whole run, so pointers to it stay valid.

#include "engine/math/vec.h"
#include "engine/render/texture.h"

#include <string>
#include <vector>

namespace sr {

class Random;

// A value drawn anew for each particle, uniformly from min to max (equal for a constant).
struct FloatRange {
  float min = 0;
  float max = 0;
  float pick(Random& random) const;
};

struct ParticleBurst {
  float timeSeconds = 0;  // into the emission cycle
  int count = 0;
};

// Keys over a particle's life, t = age / lifetime from 0 to 1, linearly interpolated and
// held beyond the first and last key.
struct SizeKey {
  float t;
  float factor;  // times the particle's start size
};
struct ColorKey {
  float t;
  Color color;
};

// World: a particle stays where it was emitted and flies on its own. Local: particles are
// kept relative to the emitter and move and turn with it (a trail on the hand that swings).
enum class ParticleSpace : unsigned char { World, Local };

struct ParticleEffect {
  std::string assetPath;  // "effects/puff.json", as emitters name it

  // ---- emission
  float durationSeconds = 1;   // one emission cycle
  bool loop = false;           // cycles again until stopped
  float ratePerSecond = 0;     // steady emission during the cycle
  std::vector<ParticleBurst> bursts;  // ordered by time
  int maxParticles = 100;      // alive at once; emissions beyond it are dropped

  // ---- each particle at its birth
  FloatRange lifetimeSeconds;
  FloatRange speed;            // metres per second, along its direction
  FloatRange size;             // metres across
  float spreadDegrees = 0;     // half-angle of the cone around the emitter's up axis
  float radius = 0;            // metres: born anywhere within this ball around the emitter
  ParticleSpace space = ParticleSpace::World;

  // ---- over its life
  float gravity = 0;           // metres per second squared, down along world y
  std::vector<SizeKey> sizeOverLife;    // empty: the start size throughout
  std::vector<ColorKey> colorOverLife;  // empty: white throughout

  // ---- look, for the renderer
  TextureRef texture;  // null: a soft round dot of the backend's own
  bool additive = false;  // glows add light; otherwise blended by alpha

  float sizeFactorAt(float t) const;
  Color colorAt(float t) const;
};

}  // namespace sr
