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
WorldBox unboundedBox();

class ViewVolume {
 public:
  // Holds everything (a view that leaves nothing out).
  ViewVolume() = default;
  // The volume `view` shows: between its near and far planes and within its four edges.
  static ViewVolume of(const RenderView& view);

  // False only when `box` lies wholly outside the volume.
  bool mayShow(const WorldBox& box) const {
    if (holdsEverything_) return true;
    for (const Plane& p : planes_) {
      const float distance = dot(p.normal, box.centre) + p.offset;
      const float reach = std::abs(p.normal.x) * box.halfSize.x + std::abs(p.normal.y) * box.halfSize.y +
                          std::abs(p.normal.z) * box.halfSize.z;
      // Written so that a non-finite box is kept: every comparison with NaN is false.
      if (distance + reach < -(p.slack + slackPerMetre * (std::abs(distance) + reach))) return false;
    }
    return true;
  }
  bool holdsEverything() const { return holdsEverything_; }

 private:
  // Inside: dot(normal, p) + offset >= 0, in metres (the normal is unit).
  struct Plane {
    Vec3 normal;
    float offset = 0;
    float slack = 0;  // metres the plane is moved out, for rounding at its distance from the origin
  };
  // A float's rounding is about 1e-7 of the numbers it works with; the backend's clipping
  // works with world coordinates and distances, so a thousand times that is ample.
  static constexpr float slackPerMetre = 1e-4f;

  Plane planes_[6];
  bool holdsEverything_ = true;
};

}  // namespace sr
