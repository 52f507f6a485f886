#pragma once
// Rotations as unit quaternions. Euler angles are in degrees and compose about Z first, then
// X, then Y (a yaw of the track turns last), so eulerDegrees() and fromEuler() round-trip for
// pitches inside (-90, 90). Header only.

#include "engine/math/scalar.h"
#include "engine/math/trig.h"
#include "engine/math/vec.h"

#include <cmath>

namespace sr {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }

  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * DegToRad * 0.5f;
    float s = trig::sin(half);
    return {n.x * s, n.y * s, n.z * s, trig::cos(half)};
  }

  // Rotation about Z by e.z, then about X by e.x, then about Y by e.y (degrees).
  static Quat fromEuler(Vec3 e) {
    return angleAxis(e.y, Vec3::up()) * angleAxis(e.x, Vec3::right()) *
           angleAxis(e.z, Vec3::forward());
  }
  static Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }

  // The rotation whose forward (+z) axis points along `forward` and whose up axis is as
  // close to `up` as possible. A zero direction gives the identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up()) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return identity();
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f);  // forward parallel to up
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f, converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
  }

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  // The inverse of a unit quaternion.
  constexpr Quat inverse() const { return conjugate(); }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 0 ? Quat{x / l, y / l, z / l, w / l} : identity();
  }

  // Euler angles in degrees, each wrapped into [0, 360), for the Z-X-Y composition.
  Vec3 eulerDegrees() const {
    // Rotation matrix entries needed for the Y*X*Z decomposition.
    float m12 = 2 * (y * z - w * x);  // row 1, column 2
    float sx = clamp(-m12, -1.0f, 1.0f);
    float ex = trig::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
      float m02 = 2 * (x * z + w * y);
      float m22 = 1 - 2 * (x * x + y * y);
      float m10 = 2 * (x * y + w * z);
      float m11 = 1 - 2 * (x * x + z * z);
      ey = trig::atan2(m02, m22);
      ez = trig::atan2(m10, m11);
    } else {  // gimbal lock: put the whole turn into y
      float m20 = 2 * (x * z - w * y);
      float m00 = 1 - 2 * (y * y + z * z);
      ey = trig::atan2(-m20, m00);
      ez = 0;
    }
    return {wrapDegrees(ex * RadToDeg), wrapDegrees(ey * RadToDeg), wrapDegrees(ez * RadToDeg)};
  }

  constexpr Vec3 forward() const { return *this * Vec3::forward(); }
  constexpr Vec3 right() const { return *this * Vec3::right(); }
  constexpr Vec3 up() const { return *this * Vec3::up(); }
};

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Spherical interpolation along the shorter arc, t clamped to 0..1.
inline Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  if (d > 0.9995f) {
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = trig::acos(d);
  float s = trig::sin(theta);
  float wa = trig::sin((1 - t) * theta) / s, wb = trig::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The angle in degrees between two rotations.
inline float angleBetween(Quat a, Quat b) {
  float d = std::fabs(dot(a, b));
  return 2.0f * trig::acos(d > 1 ? 1.0f : d) * RadToDeg;
}

}  // namespace sr
