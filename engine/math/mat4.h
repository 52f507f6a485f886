#pragma once
// 4x4 matrices of 32-bit floats, column-major (m[column * 4 + row]), the layout OpenGL ES
// and WebGL take without transposing. Used by the render data (instance transforms, the
// camera's view and projection) once per object per frame, so everything is inline.
// Points are column vectors: M * p, and A * B applies B first.

#include "engine/math/quat.h"
#include "engine/math/trig.h"
#include "engine/math/vec.h"

#include <cmath>

namespace sr {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return {}; }

  constexpr float& at(int row, int column) { return m[column * 4 + row]; }
  constexpr float at(int row, int column) const { return m[column * 4 + row]; }

  static constexpr Mat4 translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }

  static constexpr Mat4 scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }

  static constexpr Mat4 rotation(Quat q) { return trs(Vec3::zero(), q, Vec3::one()); }

  // Translation * rotation * scale, built directly (no matrix products): the placement of an
  // object from its world position, rotation and scale.
  static constexpr Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
  }

  constexpr Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
        r.at(row, c) = sum;
      }
    return r;
  }

  constexpr Vec3 transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // The point after the projective divide (for projection matrices).
  constexpr Vec3 projectPoint(Vec3 p) const {
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    Vec3 q = transformPoint(p);
    return w != 0 ? q / w : q;
  }
  constexpr Vec3 transformDirection(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
  }

  constexpr bool operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
      if (m[i] != o.m[i]) return false;
    return true;
  }
};

// OpenGL eye space from a camera pose. Our world has x right, y up and z forward; OpenGL's
// eye space looks along -z, so the third row is negated. A mirror flips handedness but not
// on-screen winding: a face that is counter-clockwise on screen stays so.
inline Mat4 viewFromPose(Vec3 position, Quat rotation) {
  Quat inv = rotation.inverse();
  Mat4 r = Mat4::trs(Vec3::zero(), inv, Vec3::one());
  Vec3 t = -(inv * position);
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
  return r;
}

// OpenGL clip space (depth -1..1) for a vertical field of view in degrees, the width over
// height `aspect` and the near and far distances (0 < near < far).
inline Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearDistance, float farDistance) {
  float f = 1.0f / trig::tan(fieldOfViewDegrees * DegToRad * 0.5f);
  Mat4 r;
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farDistance + nearDistance) / (nearDistance - farDistance);
  r.m[11] = -1;
  r.m[14] = 2 * farDistance * nearDistance / (nearDistance - farDistance);
  r.m[15] = 0;
  return r;
}

}  // namespace sr
