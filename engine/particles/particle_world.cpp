#include "engine/particles/particle_world.h"

#include "engine/runtime/engine.h"
#include "engine/particles/particle_effect_reader.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/render_frame.h"

#include <algorithm>

namespace sr {

namespace {
// Keeps the particles' draws apart from the game's random draws while staying a function of
// the run's seed.
constexpr std::uint64_t ParticleSeedSalt = 0x9e3779b97f4a7c15ull;
}  // namespace

ParticleWorld::ParticleWorld(Engine& engine, std::uint64_t seed) : engine_(engine), random_(seed ^ ParticleSeedSalt) {}

ParticleWorld::~ParticleWorld() {
  // Emitters normally leave before (the world of objects goes first); any left must not call back.
  for (ParticleEmitter* e : emitters_)
    if (e) e->particleWorld_ = nullptr;
}

const ParticleEffect* ParticleWorld::effect(const std::string& assetPath, std::string& error) {
  auto found = cache_.find(assetPath);
  if (found == cache_.end()) {
    CacheEntry entry;
    std::optional<JsonDocument> document = engine_.assets().readJson(assetPath, &entry.error);
    if (document) entry.effect = readParticleEffect(*document, assetPath, &engine_.render().textures(), entry.error);
    found = cache_.emplace(assetPath, std::move(entry)).first;
  }
  if (!found->second.effect) error = found->second.error;
  return found->second.effect.get();
}

std::size_t& ParticleWorld::ListPlace::of(ParticleEmitter& emitter) { return emitter.particleWorldIndex_; }

void ParticleWorld::add(ParticleEmitter& emitter) {
  if (emitter.particleWorld_) return;
  emitter.particleWorld_ = this;
  emitters_.add(emitter);
}

void ParticleWorld::remove(ParticleEmitter& emitter) {
  if (emitter.particleWorld_ != this) return;
  emitters_.remove(emitter);
  emitter.particleWorld_ = nullptr;
}

int ParticleWorld::emitterCount() const {
  return emitters_.memberCount();
}

int ParticleWorld::particleCount() const {
  int count = 0;
  for (const ParticleEmitter* e : emitters_)
    if (e) count += e->particleCount();
  return count;
}

void ParticleWorld::step() {
  emitters_.compact();
  const float seconds = engine_.clock().deltaTime();
  // An emitter made during the stage (none are, today) would wait for the next frame.
  const std::size_t count = emitters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ParticleEmitter* e = emitters_[i];
    if (e && e->isActiveAndEnabled()) e->advance(seconds, random_);
  }
}

void ParticleWorld::gatherDraws(const RenderView& view, RenderFrame& frame) {
  frame.particleBatches.clear();
  frame.particles.clear();
  draws_.clear();
  const Vec3 eye = view.camera.position;
  const Vec3 forward = view.camera.rotation.forward();
  for (const ParticleEmitter* e : emitters_) {
    if (!e || !e->isActiveAndEnabled() || e->particleCount() == 0 || !e->effect_) continue;
    draws_.push_back({dot(e->object().position() - eye, forward), static_cast<std::uint32_t>(draws_.size()), e});
  }
  // Blended effects are drawn far to near; within one effect the particles keep their
  // order. (std::sort with a tie-break rather than std::stable_sort, which allocates.)
  std::sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Draw& d : draws_) {
    const ParticleEmitter& e = *d.emitter;
    const ParticleEffect& fx = *e.effect_;
    const ParticleBuffer& p = e.particles();
    const bool local = fx.space == ParticleSpace::Local;
    const Vec3 origin = e.object().position();
    const Quat rotation = e.object().rotation();
    frame.particleBatches.push_back({fx.texture.get(), fx.additive, static_cast<std::uint32_t>(frame.particles.size()),
                                     static_cast<std::uint32_t>(p.count())});
    for (int i = 0; i < p.count(); ++i) {
      const float t = p.age(i) / p.lifetime(i);
      const Vec3 position = local ? origin + rotation * p.position(i) : p.position(i);
      frame.particles.push_back({position, p.size(i) * fx.sizeFactorAt(t), fx.colorAt(t)});
    }
  }
  frame.stats.particleBatchCount = static_cast<int>(frame.particleBatches.size());
  frame.stats.particleCount = static_cast<int>(frame.particles.size());
}

}  // namespace sr
