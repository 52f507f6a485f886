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
// Pure values, made once a frame (the volume) or when an object moved (its box).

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

// The world box around the local box [localMin, localMax] placed by `placement` (a
// translation, rotation and scale: an instance matrix).
WorldBox placeBox(const Mat4& placement, Vec3 localMin, Vec3 localMax);
// A box that every volume keeps: for renderers drawn whether seen or not.
inline WorldBox unboundedBox() {
  const float infinite = std::numeric_limits<float>::infinity();
  return {{}, {infinite, infinite, infinite}};
}

class ViewVolume {
 public:
  // Holds everything (a view that leaves nothing out).
  ViewVolume() = default;
  // The volume `view` shows: between its near and far planes and within its four edges.
  static ViewVolume of(const RenderView& view);

  // False only when `box` lies wholly outside the volume. Four planes are tested at once
  // (the vector words are a builtin of both g++ and emscripten's clang, scalar on wasm), all
  // of them without a branch: most boxes are in view, so an early way out saves little.
  bool mayShow(const WorldBox& box) const {
    // Also true for a box with a NaN size: every comparison with NaN is false.
    if (holdsEverything_ || !(box.halfSize.x < std::numeric_limits<float>::infinity())) return true;
    const Vec3 c = box.centre, h = box.halfSize;
    Mask outside{};
    for (const Planes& p : planes_) {
      // How far the box's farthest corner lies inside each plane (negative: the whole box is
      // out; NaN, from a broken placement, compares false and is kept).
      const Floats reach = p.reachX * h.x + p.reachY * h.y + p.reachZ * h.z;
      const Floats inside = p.normalX * c.x + p.normalY * c.y + p.normalZ * c.z + reach + p.limit;
      outside |= inside < Floats{};
    }
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
  }
  bool holdsEverything() const { return holdsEverything_; }

 private:
  using Floats = float __attribute__((vector_size(16)));
  using Mask = int __attribute__((vector_size(16)));
  // Four planes, one a lane. Inside a plane: dot(normal, p) + limit >= 0, in metres (the
  // normal is unit); reach is the normal's size along each axis, so that a box's half size
  // times it is how far the box reaches towards the plane. The limit is moved out by a slack
  // for the backend's rounding.
  struct Planes {
    Floats normalX{}, normalY{}, normalZ{};
    Floats reachX{}, reachY{}, reachZ{};
    Floats limit{};
  };
  // Left, right, bottom, top; near, far and two lanes that hold everything (all zero).
  Planes planes_[2];
  bool holdsEverything_ = true;
};

}  // namespace sr
