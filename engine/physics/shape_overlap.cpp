#include "engine/physics/shape_overlap.h"

#include "engine/physics/convex_overlap.h"

#include <algorithm>

namespace sr {

namespace {

bool bothAlignedBoxes(const WorldShape& a, const WorldShape& b) {
  return a.kind == ShapeKind::Box && b.kind == ShapeKind::Box && a.axisAligned && b.axisAligned;
}

// The segment from `end - move` to `end` against the box [lo, hi] (slab test).
bool segmentHitsBox(Vec3 end, Vec3 move, Vec3 lo, Vec3 hi) {
  const Vec3 start = end - move;
  float t0 = 0, t1 = 1;
  const float s[3] = {start.x, start.y, start.z};
  const float m[3] = {move.x, move.y, move.z};
  const float l[3] = {lo.x, lo.y, lo.z};
  const float h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (m[i] == 0) {
      if (s[i] < l[i] || s[i] > h[i]) return false;
      continue;
    }
    float ta = (l[i] - s[i]) / m[i], tb = (h[i] - s[i]) / m[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (!a.bounds().overlaps(b.bounds())) return false;
  if (bothAlignedBoxes(a, b)) return true;  // their bounds are the boxes
  return convexOverlap(a, {}, b);
}

bool shapesTouchedDuringMove(const WorldShape& a, Vec3 moveA, const WorldShape& b, Vec3 moveB) {
  // In b's frame only a moves: by the difference of the two moves.
  const Vec3 move = moveA - moveB;
  if (move == Vec3{}) return shapesOverlap(a, b);
  if (bothAlignedBoxes(a, b)) return boxesTouchedDuringMove(a.bounds(), moveA, b.bounds(), moveB);
  return convexOverlap(a, move, b);
}

bool boxesTouchedDuringMove(const Aabb& a, Vec3 moveA, const Aabb& b, Vec3 moveB) {
  const Vec3 move = moveA - moveB;
  if (move == Vec3{}) return a.overlaps(b);
  // a's centre sweeps a segment; it touches b when that segment enters b grown by a.
  const Vec3 halfA = (a.max - a.min) * 0.5f;
  return segmentHitsBox(a.centre(), move, b.min - halfA, b.max + halfA);
}

}  // namespace sr
