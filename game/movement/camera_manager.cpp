/*
 * Adjusts a camera's vertical field of view once, at creation, and plays the end-of-level effects
 * on request. onCreate picks the camera, checks the reference size, records the untouched angle
 * and then writes back what the pure function fittedFieldOfView returns. Nothing here runs per
 * frame: the screen size that counts is the one at creation.
 */
#include "game/movement/camera_manager.h"

#include "engine/runtime/engine.h"
#include "engine/render/camera.h"

namespace sr::game {

namespace {
// The share of the proportional widening that is given back: the field of view grows by 80 %
// of it.
constexpr float WideningGiveBack = -0.2f;
}  // namespace

void CameraManager::reflect(TypeBuilder<CameraManager>& t) {
  t.field("baseWidth", &CameraManager::baseWidth)
      .field("baseHeight", &CameraManager::baseHeight)
      .field("activeRatio", &CameraManager::activeRatio)
      .field("endLevelParticels", &CameraManager::endLevelParticels)
      .operation("PlayEndLevelParticle", &CameraManager::playEndLevelParticle);
}

float CameraManager::fittedFieldOfView(float fieldOfView, std::int32_t baseWidth, std::int32_t baseHeight,
                                       float screenWidth, float screenHeight) {
  const float baseRatio = static_cast<float>(baseHeight) / static_cast<float>(baseWidth);
  const float screenRatio = screenHeight / screenWidth;
  // The negated >= matters: every comparison with NaN is false, so a NaN ratio also leaves here,
  // where a plain < would let it through into the formula.
  if (!(screenRatio >= baseRatio)) return fieldOfView;  // also a zero-width reference (NaN)
  // A 1080 x 2400 screen against 1080 x 1920 at 60 degrees has ratios 2.222 and 1.778, so f = 75;
  // giving back a fifth of the 15 degrees gained returns 72.
  const float f = screenRatio * fieldOfView / baseRatio;
  return f + (f - fieldOfView) * WideningGiveBack;
}

Camera* CameraManager::camera() const {
  // A camera on this object wins over the main one. The result can still be null, so the caller
  // has to check it.
  if (Camera* own = get<Camera>()) return own;
  return engine().render().mainCamera();
}

void CameraManager::onCreate() {
  // Registration comes before the early returns, so the end-of-level effects stay reachable when
  // the field of view is left alone.
  registerClassInstance(*this);
  if (!activeRatio) return;
  Camera* cam = camera();
  if (!cam) {
    engine().log().infoOnce("CameraManager/no-camera/" + object().path(),
                            "CameraManager: object \"" + object().path() +
                                "\" has no Camera and no main camera is enabled; the field of view stays");
    return;
  }
  // Both values end up as divisors in the fit, directly or through the ratio. Leaving here keeps
  // originalCameraSize_ and baseRatio_ at 0.
  if (baseWidth <= 0 || baseHeight <= 0) {
    engine().log().infoOnce("CameraManager/bad-base/" + object().path(),
                            "CameraManager: object \"" + object().path() + "\": baseWidth and baseHeight must be "
                            "above 0 pixels, got " + std::to_string(baseWidth) + " x " +
                                std::to_string(baseHeight) + "; the field of view stays");
    return;
  }
  // Must be read before the assignment below, after which the camera holds only the fitted angle.
  originalCameraSize_ = cam->fieldOfViewDegrees;
  baseRatio_ = static_cast<float>(baseHeight) / static_cast<float>(baseWidth);
  const Screen& screen = engine().screen();
  cam->fieldOfViewDegrees = fittedFieldOfView(originalCameraSize_, baseWidth, baseHeight, screen.widthPixels(),
                                              screen.heightPixels());
}

void CameraManager::playEndLevelParticle() {
  for (const ComponentHandle<ParticleEmitter>& effect : endLevelParticels)
    if (ParticleEmitter* emitter = effect.get()) emitter->play();
}

}  // namespace sr::game
