#pragma once
// Camera: a view of the world from its object's world placement (looking along the object's
// forward axis, +z, with its up, +y): a vertical field of view, near and far distances and
// the background colour the frame is cleared to (the sky). Its aspect ratio is always the
// engine's screen.
//
// The main camera is the one the frame is drawn from and that world-to-screen projections
// go through; RenderSystem::mainCamera() finds it: the first camera, in order of enabling,
// that is enabled on an active object tagged "MainCamera"; failing that, the first enabled
// camera at all (a scene with one camera needs no tag). With none, frames use the
// CameraPose defaults.
//
//   {"name": "Main Camera", "tag": "MainCamera", "position": [0, 9, -11],
//    "rotation": [30, 0, 0], "components": [
//     {"type": "Camera", "fieldOfViewDegrees": 60, "backgroundColor": "#8ec8f0",
//      "nearDistance": 0.3, "farDistance": 1000}]}
//
// Game code reads and writes the fields in any stage (the theme sets the sky, the camera rig
// widens the field of view for tall screens); the next presentation and every projection
// after the write use them.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/projection.h"

#include <string_view>

namespace sr {

class RenderSystem;

class Camera : public Component {
 public:
  static constexpr const char* TypeName = "Camera";
  static constexpr std::string_view MainCameraTag = "MainCamera";
  static void reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfViewDegrees", &Camera::fieldOfViewDegrees)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("nearDistance", &Camera::nearDistance)
        .field("farDistance", &Camera::farDistance);
  }

  ~Camera() override;

  // Out-of-range values are not refused but kept usable where they are used (pose()): the
  // field of view within 1..179 degrees, near at least 1 mm, far beyond near.
  float fieldOfViewDegrees = CameraPose{}.fieldOfViewDegrees;  // vertical
  Color backgroundColor = CameraPose{}.background;
  float nearDistance = CameraPose{}.nearDistance;  // metres
  float farDistance = CameraPose{}.farDistance;    // metres
  // Added to the view's position along the object's right (x) and up (y) axes; a
  // CameraShake on the object writes it every frame. Not a scene value.
  Vec3 shakeOffset{};

  // Whether this is the render system's main camera now.
  bool isMain() const;

  // ---- the view, at the time of the call
  // The object's world position and rotation with the fields, made usable (see above).
  CameraPose pose() const;
  // World to OpenGL eye space, and eye to clip space for the engine's screen: the matrices
  // a backend draws this camera's view with.
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Where `world` appears on the engine's screen through this camera: x, y in pixels with
  // (0, 0) at the top left and y down; z the depth in metres in front of the camera,
  // negative behind it (hide what has z <= 0; its x and y are mirrored). The full contract is
  // sr::worldToScreen in projection.h.
  Vec3 worldToScreen(Vec3 world) const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;  // set while in the render system's list of cameras
};

}  // namespace sr
