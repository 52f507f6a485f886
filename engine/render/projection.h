#pragma once
// How a camera maps the world onto the screen: the camera pose a frame is drawn from, the
// view and projection matrices a backend draws with, and the projection of a world point
// to screen pixels that UI labels and the game use (a collected gem's icon starts where the
// gem was seen). Both come from the same numbers, so a label sits exactly where the backend
// draws its object. Pure functions of their arguments; cheap enough to call per label per
// frame.

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/trig.h"
#include "engine/math/vec.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

namespace sr {

// The main camera as the renderer needs it (Camera::pose()); with no camera a frame uses
// these defaults: at the origin looking along +z.
struct CameraPose {
  Vec3 position;
  Quat rotation;                      // forward is +z of this rotation, up is +y
  float fieldOfViewDegrees = 60;      // vertical, from the bottom edge to the top edge
  float nearDistance = 0.3f;          // metres in front of the camera
  float farDistance = 1000;           // metres
  Color background = Color::black();  // the sky: what the frame is cleared to
};

// World to OpenGL eye space (looks along -z; see viewFromPose).
inline Mat4 viewMatrix(const CameraPose& pose) { return viewFromPose(pose.position, pose.rotation); }

// Eye to OpenGL clip space (depth -1..1) for a screen of width over height `aspect`.
inline Mat4 projectionMatrix(const CameraPose& pose, float aspect) {
  return perspective(pose.fieldOfViewDegrees, aspect, pose.nearDistance, pose.farDistance);
}

// The pixel at which `world` appears on `screen`, seen from `pose`:
// - x from 0 at the left edge to screen.widthPixels() at the right edge;
// - y from 0 at the top edge to screen.heightPixels() at the bottom edge (y down, as the
//   pointer and the UI count); the screen's centre is the camera's forward axis;
// - z the distance of the point in front of the camera along its forward axis, in metres
//   (the depth, not the straight-line distance); negative behind the camera.
// Points outside the view give pixels outside the screen. Behind the camera (z < 0) x and
// y are mirrored through the centre, as a projection does: test z before showing anything
// there. A point on the camera's own plane (z = 0) lands far off the screen, never at
// infinity.
inline Vec3 worldToScreen(const CameraPose& pose, const Screen& screen, Vec3 world) {
  const Vec3 local = pose.rotation.inverse() * (world - pose.position);  // x right, y up, z forward
  constexpr float planeDepth = 1e-6f;  // stands in for 0 so the divide stays finite
  const float depth = local.z >= 0 ? std::max(local.z, planeDepth) : std::min(local.z, -planeDepth);
  const float focal = 1.0f / trig::tan(pose.fieldOfViewDegrees * DegToRad * 0.5f);
  // Normalised device coordinates, -1..1 across the view, as the projection matrix gives.
  const float ndcX = local.x * focal / (screen.aspect() * depth);
  const float ndcY = local.y * focal / depth;
  return {(ndcX + 1) * 0.5f * screen.widthPixels(), (1 - ndcY) * 0.5f * screen.heightPixels(), local.z};
}

}  // namespace sr
