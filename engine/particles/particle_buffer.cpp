/*
 * Keeps the arrays in step: an index names the same particle in each of them, and count_ marks
 * where the live ones end. New particles go in at the end, which is where advanceNewest() finds
 * them, so it has to follow its add() before another add() or advance().
 */
#include "engine/particles/particle_buffer.h"

namespace sr {

// Empties even when it need not grow, and never shrinks, so capacity() may exceed the request.
void ParticleBuffer::reserve(int capacity) {
  count_ = 0;
  if (capacity <= capacity_) return;
  capacity_ = capacity;
  const std::size_t n = idx(capacity);
  for (std::vector<float>* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_, &size_}) a->resize(n);
}

void ParticleBuffer::add(Vec3 position, Vec3 velocity, float lifetimeSeconds, float size) {
  if (full()) return;
  const std::size_t i = idx(count_++);
  x_[i] = position.x;
  y_[i] = position.y;
  z_[i] = position.z;
  vx_[i] = velocity.x;
  vy_[i] = velocity.y;
  vz_[i] = velocity.z;
  age_[i] = 0;
  lifetime_[i] = lifetimeSeconds;
  size_[i] = size;
}

void ParticleBuffer::advanceNewest(float seconds) {
  if (count_ == 0) return;
  const std::size_t i = idx(count_ - 1);
  age_[i] += seconds;
  x_[i] += vx_[i] * seconds;
  y_[i] += vy_[i] * seconds;
  z_[i] += vz_[i] * seconds;
}

// Needs i below count_. When i is the last particle it is copied onto itself and just the count
// drops.
void ParticleBuffer::removeAt(std::size_t i) {
  const std::size_t last = idx(--count_);
  x_[i] = x_[last];
  y_[i] = y_[last];
  z_[i] = z_[last];
  vx_[i] = vx_[last];
  vy_[i] = vy_[last];
  vz_[i] = vz_[last];
  age_[i] = age_[last];
  lifetime_[i] = lifetime_[last];
  size_[i] = size_[last];
}

void ParticleBuffer::advance(float seconds, float gravity, Vec3 down) {
  const std::size_t n = idx(count_);
  // One array at a time: each loop is a straight walk the compiler can vectorise.
  for (std::size_t i = 0; i < n; ++i) age_[i] += seconds;
  // Velocity changes before position, so the pull already counts in this step: at 10 m/s² over 0.1
  // s a resting particle gains 1 m/s and falls 0.1 m.
  if (gravity != 0) {
    const Vec3 pull = down * (gravity * seconds);
    for (std::size_t i = 0; i < n; ++i) vx_[i] += pull.x;
    for (std::size_t i = 0; i < n; ++i) vy_[i] += pull.y;
    for (std::size_t i = 0; i < n; ++i) vz_[i] += pull.z;
  }
  for (std::size_t i = 0; i < n; ++i) x_[i] += vx_[i] * seconds;
  for (std::size_t i = 0; i < n; ++i) y_[i] += vy_[i] * seconds;
  for (std::size_t i = 0; i < n; ++i) z_[i] += vz_[i] * seconds;
  // Then the dead leave; walking down keeps each moved-in particle already checked.
  for (std::size_t i = n; i-- > 0;)
    if (age_[i] >= lifetime_[i]) removeAt(i);
}

}  // namespace sr
