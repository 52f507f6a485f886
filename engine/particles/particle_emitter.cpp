#include "engine/particles/particle_emitter.h"

#include "engine/runtime/engine.h"
#include "engine/math/scalar.h"
#include "engine/particles/particle_world.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// A long frame of a very short looping cycle could otherwise loop for a long time; past
// this many cycles in one frame the rest of the frame emits nothing.
constexpr int MaxCyclesPerFrame = 1000;

// A direction in the cone of half-angle `spreadRadians` around +y, uniform over the cap.
Vec3 coneDirection(float spreadRadians, Random& random) {
  const float cosTheta = 1 - random.value() * (1 - std::cos(spreadRadians));
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = random.value() * 2 * Pi;
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

// A point uniformly inside the ball of `radius` around the origin.
Vec3 insideBall(float radius, Random& random) {
  if (radius <= 0) return {};
  return random.onUnitSphere() * (radius * std::cbrt(random.value()));
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
  if (particleWorld_) particleWorld_->remove(*this);
}

void ParticleEmitter::onCreate() {
  engine().particles().add(*this);
  resolveEffect();  // a missing effect is reported when the object starts, not at first play
}

void ParticleEmitter::onEnable() {
  if (playOnShow_) play();
}

void ParticleEmitter::onDisable() {
  // A hidden effect is gone: showing it again starts afresh.
  emitting_ = false;
  played_ = false;
  buffer_.clear();
}

bool ParticleEmitter::resolveEffect() {
  if (resolveAttempted_ && resolvedPath_ == effectPath_.path) return effect_ != nullptr;
  resolveAttempted_ = true;
  resolvedPath_ = effectPath_.path;
  std::string error;
  effect_ = nullptr;
  if (effectPath_.path.empty()) error = "no \"effect\" set (the path of an effect asset, such as \"effects/puff.json\")";
  else effect_ = engine().particles().effect(effectPath_.path, error);
  if (!effect_) {
    // Keyed by the fault, not the object: fifty copies of one template report it once.
    std::string key = "ParticleEmitter|" + error + (effectPath_.path.empty() ? "|" + object().path() : "");
    engine().log().infoOnce(key, "object \"" + object().path() + "\": ParticleEmitter: " + error + "; the emitter stays idle");
    return false;
  }
  return true;
}

const ParticleEffect* ParticleEmitter::effect() const {
  return const_cast<ParticleEmitter*>(this)->resolveEffect() ? effect_ : nullptr;  // resolving is not a visible change
}

void ParticleEmitter::setEffect(std::string assetPath) {
  effectPath_.path = std::move(assetPath);
  emitting_ = false;
  played_ = false;
  buffer_.clear();
  resolveEffect();
}

void ParticleEmitter::play() {
  if (emitting_ || !object().activeInHierarchy() || !resolveEffect()) return;
  // Sized once: only the first play, or the first after a switch of effect (which cleared
  // the buffer), allocates; replays reuse it.
  if (buffer_.capacity() < effect_->maxParticles) buffer_.reserve(effect_->maxParticles);
  emitting_ = true;
  played_ = true;
  cycleSeconds_ = 0;
  nextBurst_ = 0;
  rateOwed_ = 0;
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::clear() { buffer_.clear(); }

void ParticleEmitter::advance(float seconds, Random& random) {
  if (!effect_ || !(seconds > 0)) return;
  // The living move first; the births of this frame are then placed at their own ages, so
  // a particle born late in a long frame has not flown the whole frame.
  Vec3 down{0, -1, 0};
  if (effect_->space == ParticleSpace::Local) down = object().inverseTransformDirection(down);
  buffer_.advance(seconds, effect_->gravity, down);
  if (emitting_) emitFor(seconds, random);
  if (played_ && !isPlaying()) finish();
}

void ParticleEmitter::emitFor(float seconds, Random& random) {
  const ParticleEffect& fx = *effect_;
  float remaining = seconds;
  for (int cycles = 0; emitting_ && remaining > 0 && cycles < MaxCyclesPerFrame;) {
    const float cycleLeft = fx.durationSeconds - cycleSeconds_;
    const bool endsCycle = remaining >= cycleLeft;
    const float piece = endsCycle ? cycleLeft : remaining;
    const float from = cycleSeconds_, to = cycleSeconds_ + piece;
    const float after = remaining - piece;  // frame time left after this piece
    // Bursts due in [from, to); one at the very end of the cycle fires as the cycle ends.
    while (nextBurst_ < fx.bursts.size() &&
           (fx.bursts[nextBurst_].timeSeconds < to || (endsCycle && fx.bursts[nextBurst_].timeSeconds <= to))) {
      const ParticleBurst& b = fx.bursts[nextBurst_++];
      spawn(b.count, (to - std::max(b.timeSeconds, from)) + after, random);
    }
    // The steady rate, its births spread evenly over the piece.
    rateOwed_ += fx.ratePerSecond * piece;
    const int born = static_cast<int>(rateOwed_);
    rateOwed_ -= static_cast<float>(born);
    for (int k = 0; k < born; ++k) {
      const float birth = from + piece * (static_cast<float>(k) + 0.5f) / static_cast<float>(born);
      spawn(1, (to - birth) + after, random);
    }
    remaining = after;
    cycleSeconds_ = to;
    if (endsCycle) {
      ++cycles;
      if (fx.loop) {
        cycleSeconds_ = 0;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
}

void ParticleEmitter::spawn(int count, float ageSeconds, Random& random) {
  const ParticleEffect& fx = *effect_;
  const bool local = fx.space == ParticleSpace::Local;
  const Vec3 origin = local ? Vec3{} : object().position();
  const Quat rotation = local ? Quat::identity() : object().rotation();
  const float spread = fx.spreadDegrees * DegToRad;
  for (int i = 0; i < count && !buffer_.full(); ++i) {
    const float lifetime = fx.lifetimeSeconds.pick(random);
    const Vec3 direction = rotation * coneDirection(spread, random);
    const Vec3 offset = rotation * insideBall(fx.radius, random);
    const float speed = fx.speed.pick(random);
    const float size = fx.size.pick(random);
    if (ageSeconds >= lifetime) continue;  // born and gone within this frame
    buffer_.add(origin + offset, direction * speed, lifetime, size);
    buffer_.advanceNewest(ageSeconds);
  }
}

void ParticleEmitter::finish() {
  played_ = false;
  if (removeWhenDone_ == RemoveWhenDone::Never || object().destroyPending()) return;
  // The copy this emitter belongs to: the nearest object made by Engine::instantiate.
  Object* copy = &object();
  while (copy && !copy->isRuntimeCopy()) copy = copy->parent();
  if (!copy) {
    if (removeWhenDone_ == RemoveWhenDone::Always) engine().world().destroy(object());
    return;
  }
  // An effect of several emitters goes when the last of them is done.
  for (ParticleEmitter* other : copy->getAllInChildren<ParticleEmitter>())
    if (other != this && other->isActiveAndEnabled() && other->isPlaying()) return;
  if (!copy->destroyPending()) engine().world().destroy(*copy);
}

}  // namespace sr
