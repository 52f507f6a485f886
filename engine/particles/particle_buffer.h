#pragma once
// ParticleBuffer: the live particles of one emitter as a structure of arrays, one plain
// float array per quantity, walked in order every frame. Internals of the particle service
// (ParticleEmitter owns one; the ParticleWorld steps and draws it).
//
// Capacity is set once, when the emitter first plays, to its effect's maxParticles; after
// that nothing is allocated: a dead particle's slot is refilled by the last live one, so
// the live ones always fill [0, count()). Their order is therefore not their age order.

#include "engine/math/vec.h"

#include <vector>

namespace sr {

class ParticleBuffer {
 public:
  // Makes room for `capacity` particles (allocates only when growing) and empties.
  void reserve(int capacity);
  int capacity() const { return capacity_; }
  int count() const { return count_; }
  bool full() const { return count_ >= capacity_; }
  void clear() { count_ = 0; }

  // A new particle; ignored when full. Positions and velocities are in world space, or in
  // the emitter's space for a local effect.
  void add(Vec3 position, Vec3 velocity, float lifetimeSeconds, float size);

  // Ages every particle by `seconds`, moves it along its velocity after pulling the velocity
  // down by `gravity` (world y, m/s²; `down` is world down in the buffer's space), and
  // removes the particles whose life is over.
  void advance(float seconds, float gravity, Vec3 down);
  // Moves the newest particle on by `seconds` of its own flight, for births spread over a
  // long frame (without gravity: the share of a frame is too short to matter).
  void advanceNewest(float seconds);

  Vec3 position(int i) const { return {x_[idx(i)], y_[idx(i)], z_[idx(i)]}; }
  Vec3 velocity(int i) const { return {vx_[idx(i)], vy_[idx(i)], vz_[idx(i)]}; }
  float age(int i) const { return age_[idx(i)]; }
  float lifetime(int i) const { return lifetime_[idx(i)]; }
  float size(int i) const { return size_[idx(i)]; }

 private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
  void removeAt(std::size_t i);

  int capacity_ = 0;
  int count_ = 0;
  std::vector<float> x_, y_, z_;
  std::vector<float> vx_, vy_, vz_;
  std::vector<float> age_, lifetime_, size_;
};

}  // namespace sr
