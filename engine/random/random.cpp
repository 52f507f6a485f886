#include "engine/random/random.h"

#include <algorithm>
#include <cmath>

namespace sr {

// Every draw uses only integer arithmetic, IEEE float + - * / and sqrt, which are exactly
// rounded on every platform we build for. No library distribution and no sin or cos, whose
// results differ between standard libraries: a seed must replay the same run everywhere.

namespace {

std::uint64_t rotateLeft(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// splitmix64 spreads a small seed (1, 2, 3...) over the whole state, and never produces the
// all-zero state that xoshiro cannot leave.
std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// value() draws from this many equally spaced steps, 0 and 1 included: 24 bits, the float
// mantissa, so that every step is an exact float.
constexpr std::uint32_t unitSteps = (1u << 24) - 1;

}  // namespace

void Random::reseed(std::uint64_t seed) {
  for (std::uint64_t& word : state_) word = splitMix64(seed);
}

// xoshiro256**: fast, 256 bits of state, and its output passes the usual statistical tests.
std::uint64_t Random::next() {
  const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotateLeft(state_[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two ints fits 32 unsigned bits. Lemire's multiply-and-reject maps 32 random
  // bits onto it without the bias of a modulo; a retry is needed with probability < span/2^32.
  const auto span =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uint64_t product = (next() >> 32) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = (next() >> 32) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(product >> 32));
}

float Random::value() {
  const auto step = static_cast<std::uint32_t>(next() >> 40);  // the top 24 bits
  return static_cast<float>(step) / static_cast<float>(unitSteps);
}

float Random::range(float minInclusive, float maxInclusive) {
  const float t = value();
  // This form returns each end exactly (t = 0 or 1) and cannot overflow for finite ends,
  // unlike min + (max - min) * t. The clamp keeps a rounding step from leaving the range.
  const float mixed = minInclusive * (1.0f - t) + maxInclusive * t;
  return std::clamp(mixed, std::min(minInclusive, maxInclusive),
                    std::max(minInclusive, maxInclusive));
}

Vec2 Random::insideUnitCircle() {
  // Rejection from the square: uniform by construction, and on average 1.27 tries.
  while (true) {
    const Vec2 point{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (point.x * point.x + point.y * point.y <= 1.0f) return point;
  }
}

Vec3 Random::onUnitSphere() {
  // Marsaglia's method: a uniform point (u, v) in the disc maps to a uniform point on the
  // sphere with a square root only; no trigonometry, so no platform differences.
  while (true) {
    const float u = range(-1.0f, 1.0f);
    const float v = range(-1.0f, 1.0f);
    const float s = u * u + v * v;
    if (s >= 1.0f || s == 0.0f) continue;
    const float scale = 2.0f * std::sqrt(1.0f - s);
    return {u * scale, v * scale, 1.0f - 2.0f * s};
  }
}

}  // namespace sr
