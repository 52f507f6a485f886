#pragma once
// 4x4 float matrices as GL wants them (column-major, 16 floats), for instance transforms,
// the camera's view and projection, and the UI's pixel projection. The engine's world is
// left-handed (x right, y up, z forward); GL's eye space looks down -z, so the view matrix
// flips z. Header only; used while building each frame's draw lists.

#include "engine/math/quat.h"
#include "engine/math/vec.h"

#include <array>
#include <cmath>

namespace sr {

using Matrix4 = std::array<float, 16>;

inline constexpr Matrix4 identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// a * b (b applied first).
inline Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

inline Vec3 transformPoint(const Matrix4& m, Vec3 p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Translation * rotation * scale.
inline Matrix4 placementMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  Vec3 x = rotation * Vec3{scale.x, 0, 0};
  Vec3 y = rotation * Vec3{0, scale.y, 0};
  Vec3 z = rotation * Vec3{0, 0, scale.z};
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
}

// World to GL eye space for a camera at `position` turned by `rotation` (its +z looks ahead).
inline Matrix4 viewMatrix(Vec3 position, Quat rotation) {
  Vec3 r = rotation.right(), u = rotation.up(), f = rotation.forward();
  // Rows: right, up, -forward (the z flip), each dotted with (p - position).
  return {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0,
          -dot(r, position), -dot(u, position), dot(f, position), 1};
}

// A perspective projection with a vertical field of view in degrees; depth maps near..far
// to -1..1.
inline Matrix4 perspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(verticalFovDegrees * 0.5f * 3.14159265358979323846f / 180.0f);
  float depth = nearPlane - farPlane;
  return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (farPlane + nearPlane) / depth, -1,
          0, 0, 2 * farPlane * nearPlane / depth, 0};
}

// Screen pixels (0,0 at the top left, y down) to clip space.
inline Matrix4 pixelProjection(float width, float height) {
  return {2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
}

}  // namespace sr
