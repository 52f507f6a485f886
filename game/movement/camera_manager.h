#pragma once
// CameraManager: the main camera's fit to tall screens and its end-of-level effects. When it
// is created it widens the camera's vertical field of view on screens taller than the
// reference shape (baseWidth x baseHeight), by 80 % of the proportional widening, so a tall
// phone sees about as much of the track's width as the reference phone does without the
// road shrinking to a strip. Screens of the reference shape or wider keep the scene's value.
//
//   fov' = f + (f - fov) x (-0.2),  f = ratio x fov / baseRatio,  ratio = height / width
//   (1080 x 2340 against 1080 x 1920 at 60 degrees: f = 73.125, fov' = 70.5)
//
// It sits on the main camera, beside CameraFollow: the camera it adjusts is the Camera on its
// own object, or else the render system's main camera. One per level scene, registered at
// creation when no live one is; reached with CameraManager::instance(engine).
//
//   {"type": "CameraManager", "baseWidth": 1080, "baseHeight": 1920, "activeRatio": true,
//    "endLevelParticels": ["Confetti/Left", "Confetti/Right"]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/particles/particle_emitter.h"
#include "game/core/class_instance.h"

#include <cstdint>
#include <vector>

namespace sr {
class Camera;
}

namespace sr::game {

class CameraManager : public Component {
 public:
  static constexpr const char* TypeName = "CameraManager";
  static void reflect(TypeBuilder<CameraManager>& t);

  // The registered camera manager of the loaded level, or nullptr.
  static CameraManager* instance(Engine& engine) { return classInstance<CameraManager>(engine); }

  // The field of view, in degrees, for a screen of `screenWidth` x `screenHeight` pixels
  // against the reference shape, starting from `fieldOfView`: unchanged unless the screen
  // is taller than the reference.
  static float fittedFieldOfView(float fieldOfView, std::int32_t baseWidth, std::int32_t baseHeight,
                                 float screenWidth, float screenHeight);

  // ---- scene values
  std::int32_t baseWidth = 1080;   // reference screen, pixels
  std::int32_t baseHeight = 1920;
  bool activeRatio = true;         // false: the field of view is never touched
  std::vector<ComponentHandle<ParticleEmitter>> endLevelParticels;

  // The camera's field of view at creation (degrees), and baseHeight / baseWidth; both 0
  // while activeRatio is false.
  float originalCameraSize() const { return originalCameraSize_; }
  float baseRatio() const { return baseRatio_; }

  // Plays every effect of endLevelParticels, in list order; gone ones are skipped.
  void playEndLevelParticle();

  void onCreate() override;

 private:
  Camera* camera() const;

  float originalCameraSize_ = 0;
  float baseRatio_ = 0;
};

}  // namespace sr::game
