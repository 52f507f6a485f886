#pragma once
// ParticleWorld: the particles stage, the cache of effect assets and the particles' part of
// the render frame. The engine owns one (Engine::particles()); ParticleEmitters register
// with it when they are created and leave when they are freed.
//
// Frame: Engine::runFrame calls step() after the after-update hooks (so effects on the
// camera and on objects placed last follow them this frame) and before the deferred
// destruction (so an effect that is done is removed in the same frame). Every active,
// enabled emitter advances by the frame's game time in the order they were created: its
// living particles age and move, the new ones are born. The presentation stage then calls
// gatherDraws(), which writes one camera-facing quad per particle into the render frame.
//
// Cost: particles sit in each emitter's structure of arrays, sized once; the draw arrays
// are members reused every frame, so once effects stop appearing a frame allocates nothing.
// Randomness comes from a source of its own, seeded from the run's seed: a run stays a
// function of its seed, and showing effects or not does not change the game's own draws.

#include "engine/core/component_list.h"
#include "engine/particles/particle_effect.h"
#include "engine/random/random.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sr {

class Engine;
class ParticleEmitter;
struct RenderFrame;
struct RenderView;

class ParticleWorld {
 public:
  ParticleWorld(Engine& engine, std::uint64_t seed);
  ParticleWorld(const ParticleWorld&) = delete;
  ParticleWorld& operator=(const ParticleWorld&) = delete;
  ~ParticleWorld();

  // The effect read from `assetPath` ("effects/puff.json"), or nullptr with `error` set to
  // the located refusal. Read on first use and kept for the run, with any refusal, so fifty
  // copies of one effect read its file once. The world owns the result.
  const ParticleEffect* effect(const std::string& assetPath, std::string& error);

  // ---- the particles stage (Engine::runFrame)
  void step();
  // ---- the presentation stage (RenderSystem::present): fills frame.particleBatches,
  // frame.particles and the particle stats, batches back to front as seen from `view`.
  void gatherDraws(const RenderView& view, RenderFrame& frame);

  int emitterCount() const;
  // Living particles over all emitters.
  int particleCount() const;

 private:
  friend class ParticleEmitter;
  void add(ParticleEmitter& emitter);
  void remove(ParticleEmitter& emitter);

  struct CacheEntry {
    std::unique_ptr<ParticleEffect> effect;
    std::string error;
  };
  struct Draw {
    float depth;           // of the emitter along the camera's forward axis
    std::uint32_t order;   // creation order: ties break the same way every run
    const ParticleEmitter* emitter;
  };

  Engine& engine_;
  Random random_;
  std::unordered_map<std::string, CacheEntry> cache_;
  struct ListPlace {
    static std::size_t& of(ParticleEmitter& emitter);
  };
  ComponentList<ParticleEmitter, ListPlace> emitters_;  // in creation order; holes where one left mid-stage
  std::vector<Draw> draws_;  // reused every presentation
};

}  // namespace sr
