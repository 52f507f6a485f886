#include "engine/render/camera_shake.h"

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {
// Frequencies (Hz) of the two sines on each axis: unrelated, so the path never repeats within
// a shake and reads as a jolt rather than a sway.
constexpr double RightHz[2] = {23.0, 37.0};
constexpr double UpHz[2] = {29.0, 17.0};
constexpr double TwoPi = 6.283185307179586;

double wobble(const double (&hz)[2], double t) {
  return 0.6 * std::sin(TwoPi * hz[0] * t) + 0.4 * std::sin(TwoPi * hz[1] * t + 1.3);
}
}  // namespace

void CameraShake::shake(float amplitudeMeters, float seconds) {
  if (!(amplitudeMeters > 0) || !(seconds > 0) || !std::isfinite(amplitudeMeters) || !std::isfinite(seconds)) return;
  const double now = engine().clock().gameTime();
  const double end = now + seconds;
  // Keep the stronger of the running shake and the new one: the new one takes over when it
  // starts higher, or lasts longer at an amplitude at least the running one's.
  if (amplitudeMeters >= strength()) {
    startTime_ = now;
    endTime_ = end;
    amplitude_ = amplitudeMeters;
  }
  apply();
}

float CameraShake::strength() const {
  const double now = engine().clock().gameTime();
  if (amplitude_ <= 0 || now >= endTime_) return 0;
  const double left = (endTime_ - now) / (endTime_ - startTime_);
  return static_cast<float>(amplitude_ * std::clamp(left, 0.0, 1.0));
}

Vec3 CameraShake::localOffset() const {
  const float a = strength();
  if (a <= 0) return {};
  const double t = engine().clock().gameTime() - startTime_;
  return {static_cast<float>(a * wobble(RightHz, t)), static_cast<float>(a * wobble(UpHz, t)), 0};
}

void CameraShake::update() { apply(); }

void CameraShake::onDisable() {
  amplitude_ = 0;
  if (Camera* camera = object().get<Camera>()) camera->shakeOffset = {};
}

void CameraShake::apply() {
  if (Camera* camera = object().get<Camera>()) camera->shakeOffset = localOffset();
}

}  // namespace sr
