#pragma once
// ViewVolume: the part of the world a frame's view can show, and WorldBox, a box around a
// mesh as its object places it. The batch builder leaves a renderer out of a frame when its
// box lies wholly outside the volume, so that a frame's batches hold only what can be seen.
//
// The test must never leave out what would reach a pixel, so it is conservative throughout:
// - the volume is made from the frame's own view and projection matrices (the ones the
//   backend draws with: its aspect, near and far), and is widened by a small slack that
//   covers the rounding of the backend's own clipping;
// - a box holds the mesh's bounds as placed, rotation and scale (also negative) included, so
//   a turned or stretched mesh whose corner pokes into the view is kept;
// - a box with a non-finite value (an unbounded box, or a broken placement) is always kept.
// A projection other than a plain perspective one (orthographic, off-centre) makes a volume
// that holds everything: such a view is drawn whole, as without the test.
//
// Pure values, made once a frame (the volume) or when an object moved (its box; only the
// centre when it moved without turning or scaling).

#include "engine/math/mat4.h"
#include "engine/math/vec.h"

#include <cmath>
#include <limits>

namespace sr {

struct RenderView;

// An axis-aligned box in world space, by its centre and half its size along each axis.
struct WorldBox {
  Vec3 centre;
  Vec3 halfSize;
};

// What turning and scaling make of a local box: where its centre lies from the placement's
// origin, and its half size along each world axis. Moving the placement only adds the new
// origin to the centre, so an object that moved without turning keeps its shape.
struct PlacedShape {
  Vec3 offset;
  Vec3 halfSize;
};
PlacedShape placeShape(const Mat4& placement, Vec3 localMin, Vec3 localMax);
// The world box around the local box [localMin, localMax] placed by `placement` (a
// translation, rotation and scale: an instance matrix): its shape at the placement's origin.
inline WorldBox placeBox(const Mat4& placement, Vec3 localMin, Vec3 localMax) {
  const PlacedShape shape = placeShape(placement, localMin, localMax);
  return {shape.offset + Vec3{placement.m[12], placement.m[13], placement.m[14]}, shape.halfSize};
}
// The shape of a renderer drawn whether seen or not: every volume keeps a box that size.
inline PlacedShape unboundedShape() {
  const float infinite = std::numeric_limits<float>::infinity();
  return {{}, {infinite, infinite, infinite}};
}
inline WorldBox unboundedBox() { return {{}, unboundedShape().halfSize}; }

// Four world boxes side by side, one a lane: the layout the batch builder keeps its boxes in,
// so that a test of four reads them as they lie.
struct FourBoxes {
  using Floats = float __attribute__((vector_size(16)));
  Floats centreX{}, centreY{}, centreZ{}, halfX{}, halfY{}, halfZ{};

  void setCentre(int lane, Vec3 c) {
    centreX[lane] = c.x;
    centreY[lane] = c.y;
    centreZ[lane] = c.z;
  }
  void setHalfSize(int lane, Vec3 h) {
    halfX[lane] = h.x;
    halfY[lane] = h.y;
    halfZ[lane] = h.z;
  }
};

class ViewVolume {
 public:
  // Holds everything (a view that leaves nothing out).
  ViewVolume() = default;
  // The volume `view` shows: between its near and far planes and within its four edges.
  static ViewVolume of(const RenderView& view);

  // Bit k (of the low four) is clear only when the box in lane k lies wholly outside the
  // volume. The four lanes go through each plane at once (the vector words are a builtin of
  // both g++ and emscripten's clang, scalar on wasm), with no branch: most boxes are in
  // view, so an early way out saves little.
  unsigned mayShowFour(const FourBoxes& b) const {
    if (holdsEverything_) return allFour;
    Mask outside{};
    for (const Plane& p : planes_) {
      // How far each box's farthest corner lies inside the plane (negative: the whole box is
      // out). A non-finite box (unbounded, or from a broken placement) gives infinity or NaN,
      // which is never below zero, so it is kept.
      const Floats reach = p.reachX * b.halfX + p.reachY * b.halfY + p.reachZ * b.halfZ;
      const Floats inside = p.normalX * b.centreX + p.normalY * b.centreY + p.normalZ * b.centreZ + reach + p.limit;
      outside |= inside < Floats{};
    }
    const Mask shown = ~outside & Mask{1, 2, 4, 8};
    return static_cast<unsigned>(shown[0] | shown[1] | shown[2] | shown[3]);
  }
  // False only when `box` lies wholly outside the volume; the same sums as a lane of four.
  bool mayShow(const WorldBox& box) const {
    FourBoxes one;
    one.setCentre(0, box.centre);
    one.setHalfSize(0, box.halfSize);
    return (mayShowFour(one) & 1) != 0;
  }
  bool holdsEverything() const { return holdsEverything_; }
  // Whether `other` leaves out exactly what this one does: the same planes, bit for bit.
  bool sameAs(const ViewVolume& other) const;

  static constexpr unsigned allFour = 0xF;

 private:
  using Floats = FourBoxes::Floats;
  using Mask = int __attribute__((vector_size(16)));
  // One plane, each value in all four lanes. Inside: dot(normal, p) + limit >= 0, in metres
  // (the normal is unit); reach is the normal's size along each axis, so that a box's half
  // size times it is how far the box reaches towards the plane. The limit is moved out by a
  // slack for the backend's rounding.
  struct Plane {
    Floats normalX{}, normalY{}, normalZ{};
    Floats reachX{}, reachY{}, reachZ{};
    Floats limit{};
  };
  // Left, right, bottom, top, near, far.
  Plane planes_[6];
  bool holdsEverything_ = true;
};

}  // namespace sr
