#pragma once
// Scalar helpers shared by the game and the engine: clamping, interpolation with a clamped
// parameter, and angle interpolation along the shorter way. Header only.

#include "engine/math/vec.h"

#include <algorithm>
#include <cmath>

namespace sr {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// a + (b - a) * t with t clamped to 0..1.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
constexpr Color lerp(Color a, Color b, float t) {
  float k = clamp01(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}
// The same without the clamp, for eases that overshoot.
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// The signed difference b - a in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Interpolates angles in degrees along the shorter direction, t clamped to 0..1. The result
// is not wrapped: 350 towards 20 passes 360 and ends at 380, which names the same angle.
inline float angleLerp(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// Moves `current` towards `target` by at most `maxDelta`.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Wraps degrees into [0, 360).
inline float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace sr
