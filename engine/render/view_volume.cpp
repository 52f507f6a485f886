#include "engine/render/view_volume.h"

#include "engine/render/render_frame.h"

#include <cstring>


namespace sr {

namespace {

// Whether `p` is the kind of matrix `perspective` makes: no skew, no off-centre terms, eye
// depth carried into w. Only then are the six planes below the view's edges.
bool isPlainPerspective(const Mat4& p) {
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15})
    if (p.m[i] != 0) return false;
  return p.m[11] == -1 && p.m[0] > 0 && p.m[5] > 0 && std::isfinite(p.m[0]) && std::isfinite(p.m[5]);
}

}  // namespace

PlacedShape placeShape(const Mat4& m, Vec3 localMin, Vec3 localMax) {
  const Vec3 centre = (localMin + localMax) * 0.5f;
  const Vec3 half = (localMax - localMin) * 0.5f;
  // Each world axis reaches as far as the placed box's three edge vectors add up along it.
  // The offset is summed as transformPoint sums, so adding the origin gives its point exactly.
  return {m.transformDirection(centre),
          {std::abs(m.m[0]) * half.x + std::abs(m.m[4]) * half.y + std::abs(m.m[8]) * half.z,
           std::abs(m.m[1]) * half.x + std::abs(m.m[5]) * half.y + std::abs(m.m[9]) * half.z,
           std::abs(m.m[2]) * half.x + std::abs(m.m[6]) * half.y + std::abs(m.m[10]) * half.z}};
}

bool ViewVolume::sameAs(const ViewVolume& other) const {
  return holdsEverything_ == other.holdsEverything_ && std::memcmp(planes_, other.planes_, sizeof planes_) == 0;
}

ViewVolume ViewVolume::of(const RenderView& view) {
  const Mat4& p = view.projection;
  if (!isPlainPerspective(p)) return {};
  // Clip space is P * eye: x = m0 x, y = m5 y, z = m10 z + m14, w = -z, and a point is in
  // view when -w <= x, y, z <= w. Each plane is one of those as a row over eye (x, y, z, 1).
  const float nearDistance = p.m[14] / (p.m[10] - 1);
  const float farDistance = p.m[14] / (p.m[10] + 1);
  if (!(nearDistance > 0 && farDistance > nearDistance && std::isfinite(farDistance))) return {};
  const float eyeRows[6][4] = {
      {p.m[0], 0, -1, 0},                  // left
      {-p.m[0], 0, -1, 0},                 // right
      {0, p.m[5], -1, 0},                  // bottom
      {0, -p.m[5], -1, 0},                 // top
      {0, 0, p.m[10] - 1, p.m[14]},        // near
      {0, 0, -1 - p.m[10], -p.m[14]},      // far
  };
  // A float's rounding is about 1e-7 of the numbers it works with, and the backend clips
  // with world coordinates: as large as the plane's distance from the origin plus the view's
  // depth for anything near a plane. A thousand times that rounding is ample.
  constexpr float slackPerMetre = 1e-4f;
  // Near the far plane clip depth changes by only 2 near / (far - near) per metre, so the
  // backend's rounding there spans metres rather than millimetres at a long view.
  const float farSlack = 1e-6f * farDistance * farDistance / nearDistance;

  ViewVolume volume;
  const Mat4& v = view.view;
  for (int i = 0; i < 6; ++i) {
    // The plane in world terms: the eye row applied to the view matrix's rows.
    float world[4] = {0, 0, 0, 0};
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row) world[column] += eyeRows[i][row] * v.at(row, column);
    const Vec3 normal{world[0], world[1], world[2]};
    const float length = normal.length();
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(world[3])) return {};
    const Vec3 unit = normal / length;
    const float offset = world[3] / length;
    Plane& plane = volume.planes_[i];
    const float limit = offset + slackPerMetre * (std::abs(offset) + farDistance) + (i == 5 ? farSlack : 0.0f);
    const auto lanes = [](float value) { return Floats{value, value, value, value}; };
    plane.normalX = lanes(unit.x);
    plane.normalY = lanes(unit.y);
    plane.normalZ = lanes(unit.z);
    plane.reachX = lanes(std::abs(unit.x));
    plane.reachY = lanes(std::abs(unit.y));
    plane.reachZ = lanes(std::abs(unit.z));
    plane.limit = lanes(limit);
  }
  volume.holdsEverything_ = false;
  return volume;
}

}  // namespace sr
