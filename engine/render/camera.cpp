/*
 * Turns a camera's fields and its object's world placement into a usable CameraPose. Both matrices
 * and the screen projection are computed from a fresh pose on each call, so nothing here is cached
 * and a field write shows in the next one. Enabling and disabling enter and leave the render
 * system's list.
 */
#include "engine/render/camera.h"

#include "engine/runtime/engine.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

// Limits that keep the projection finite and its depth range usable.
constexpr float minFieldOfViewDegrees = 1;
constexpr float maxFieldOfViewDegrees = 179;
constexpr float minNearDistance = 0.001f;  // metres
constexpr float minDepthRange = 0.001f;    // metres between near and far

// Needed before clamping: std::clamp and std::max compare with <, which is false for NaN, so a NaN
// would pass straight through them.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

Camera::~Camera() {
  if (system_) system_->removeCamera(*this);
}

bool Camera::isMain() const { return system_ && system_->mainCamera() == this; }

CameraPose Camera::pose() const {
  const CameraPose defaults;
  CameraPose p;
  p.rotation = object().rotation();
  p.position = object().position() + p.rotation * shakeOffset;
  p.fieldOfViewDegrees = std::clamp(finiteOr(fieldOfViewDegrees, defaults.fieldOfViewDegrees),
                                    minFieldOfViewDegrees, maxFieldOfViewDegrees);
  p.nearDistance = std::max(finiteOr(nearDistance, defaults.nearDistance), minNearDistance);
  // Must follow the near distance, whose corrected value it builds on: near 5 with far 2 gives far
  // 5.001.
  p.farDistance = std::max(finiteOr(farDistance, defaults.farDistance), p.nearDistance + minDepthRange);
  p.background = backgroundColor;
  return p;
}

Mat4 Camera::viewMatrix() const { return sr::viewMatrix(pose()); }

Mat4 Camera::projectionMatrix() const { return sr::projectionMatrix(pose(), engine().screen().aspect()); }

Vec3 Camera::worldToScreen(Vec3 world) const { return sr::worldToScreen(pose(), engine().screen(), world); }

void Camera::onEnable() { engine().render().addCamera(*this); }

void Camera::onDisable() { engine().render().removeCamera(*this); }

}  // namespace sr
