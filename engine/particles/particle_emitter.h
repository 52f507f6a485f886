#pragma once
// ParticleEmitter: the component that plays a particle effect asset at its object. Scene
// fields:
//   {"type": "ParticleEmitter", "effect": "effects/puff.json",
//    "playOnShow": true, "removeWhenDone": "copies"}
//
// Playing: play() starts an emission cycle of the effect (a looping effect cycles until
// stopped); stop() ends the emission and lets the living particles finish their lives;
// clear() removes them at once. With playOnShow (the default) the emitter plays whenever
// its object is shown: when a scene starts with it visible, when code shows its object, and
// when a copy of a template carrying it is made, so copies start by themselves. Hiding the
// object stops it and clears its particles.
//
// Done: an emitter that played and now neither emits nor has a living particle is done.
// removeWhenDone decides what then happens to its object:
//   "copies" (default)  a copy made at run time (Engine::instantiate) is destroyed once no
//                       emitter in the copy plays any more; scene objects stay
//   "always"            the copy, or else the emitter's own object, is destroyed
//   "never"             nothing: the effect stays to be played again
// So a puff or hit effect copied where an enemy dies cleans itself up, while the effects a
// scene places on the player are played and stopped again and again.
//
// The particles stage (ParticleWorld::step, after the after-update hooks) moves the
// particles and emits the new ones; the presentation stage draws them. Play, Stop and Clear
// are operations that scenes may bind. A missing effect is logged once with the object path
// and the emitter stays idle.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/particles/effect_field_codec.h"
#include "engine/particles/particle_buffer.h"
#include "engine/particles/particle_effect.h"

#include <cstddef>
#include <string>

namespace sr {

class ParticleWorld;
class Random;

enum class RemoveWhenDone : unsigned char { Copies, Always, Never };

template <>
struct EnumNames<RemoveWhenDone> {
  static constexpr std::array<const char*, 3> names{"copies", "always", "never"};
};

class ParticleEmitter : public Component {
 public:
  static constexpr const char* TypeName = "ParticleEmitter";
  static void reflect(TypeBuilder<ParticleEmitter>& t) {
    t.field("effect", &ParticleEmitter::effectPath_)
        .field("playOnShow", &ParticleEmitter::playOnShow_)
        .field("removeWhenDone", &ParticleEmitter::removeWhenDone_)
        .operation("Play", &ParticleEmitter::play)
        .operation("Stop", &ParticleEmitter::stop)
        .operation("Clear", &ParticleEmitter::clear);
  }

  ParticleEmitter() = default;
  ~ParticleEmitter() override;

  // ---- playing
  // Starts an emission cycle now, unless it is already emitting. Does nothing while the
  // object is hidden or the emitter has no effect.
  void play();
  // Ends the emission; living particles fly on until their lives are over.
  void stop();
  // Removes every living particle now (the emission goes on if it was on).
  void clear();
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || buffer_.count() > 0; }
  int particleCount() const { return buffer_.count(); }

  // ---- settings
  bool playOnShow() const { return playOnShow_; }
  void setPlayOnShow(bool on) { playOnShow_ = on; }
  RemoveWhenDone removeWhenDone() const { return removeWhenDone_; }
  void setRemoveWhenDone(RemoveWhenDone rule) { removeWhenDone_ = rule; }

  // ---- the effect asset
  const std::string& effectPath() const { return effectPath_.path; }
  // The effect, or null (none named, or refused: logged once).
  const ParticleEffect* effect() const;
  // Switches to another effect asset (read now); living particles are cleared.
  void setEffect(std::string assetPath);

  // ---- for the ParticleWorld
  // The live particles, in world space or, for a local effect, in the object's space.
  const ParticleBuffer& particles() const { return buffer_; }
  void advance(float seconds, Random& random);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ParticleWorld;

  bool resolveEffect();
  void emitFor(float seconds, Random& random);
  void spawn(int count, float ageSeconds, Random& random);
  // Runs the removeWhenDone rule once the emitter has become done.
  void finish();

  // Fields.
  EffectPath effectPath_;
  bool playOnShow_ = true;
  RemoveWhenDone removeWhenDone_ = RemoveWhenDone::Copies;

  // Playback.
  const ParticleEffect* effect_ = nullptr;
  std::string resolvedPath_;
  bool resolveAttempted_ = false;
  bool emitting_ = false;
  bool played_ = false;  // played since it was last done, hidden or cleared by a new effect
  float cycleSeconds_ = 0;
  std::size_t nextBurst_ = 0;
  float rateOwed_ = 0;  // fraction of a particle the steady rate owes
  ParticleBuffer buffer_;

  // Place in the ParticleWorld's list while registered.
  ParticleWorld* particleWorld_ = nullptr;
  std::size_t particleWorldIndex_ = 0;
};

}  // namespace sr
