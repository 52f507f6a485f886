/*
 * Turns an effect's ranges and key lists into values: a random draw, or a size factor or colour at
 * a point of a particle's life. Both curves go through sampleKeys, which needs a non-empty list in
 * ascending time.
 */
#include "engine/particles/particle_effect.h"

#include "engine/random/random.h"

namespace sr {

float FloatRange::pick(Random& random) const { return min == max ? min : random.range(min, max); }

namespace {

// Keys are few (two to four), so a forward scan is the cheapest look-up.
template <class Key, class Value, class Lerp>
Value sampleKeys(const std::vector<Key>& keys, float t, Value Key::*value, Lerp lerpValues) {
  // Past these two returns t lies between the first and last key, so the scan below stops inside
  // the list.
  if (t <= keys.front().t) return keys.front().*value;
  if (t >= keys.back().t) return keys.back().*value;
  std::size_t i = 1;
  while (keys[i].t < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  const float span = b.t - a.t;
  // Keys (0.5, 2) and (1, 0) at t = 0.75 give 2 + (0 - 2) * 0.5 = 1.
  return span > 0 ? lerpValues(a.*value, b.*value, (t - a.t) / span) : b.*value;
}

}  // namespace

float ParticleEffect::sizeFactorAt(float t) const {
  if (sizeOverLife.empty()) return 1;
  return sampleKeys(sizeOverLife, t, &SizeKey::factor, [](float a, float b, float k) { return a + (b - a) * k; });
}

Color ParticleEffect::colorAt(float t) const {
  if (colorOverLife.empty()) return Color::white();
  return sampleKeys(colorOverLife, t, &ColorKey::color, [](Color a, Color b, float k) {
    return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
  });
}

}  // namespace sr
