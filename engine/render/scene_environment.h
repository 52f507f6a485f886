#pragma once
// SceneEnvironment: a scene's fog, ambient light and directional light, as a component on an
// object of the scene, so scene files set them with the usual fields and a level's look
// leaves with its scene. The render system draws with the one enabled most recently
// (RenderSystem::environment()); the game's theming changes its fields at run time, and the
// next presentation uses them. The sky is the camera's background colour, not set here.
//
//   {"type": "SceneEnvironment", "fogColor": "#c8d8e8", "fogStartDistance": 40,
//    "fogEndDistance": 180, "lightDirection": [-0.3, -1, 0.4]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_frame.h"

#include <cstddef>

namespace sr {

class RenderSystem;

class SceneEnvironment : public Component {
 public:
  static constexpr const char* TypeName = "SceneEnvironment";
  static void reflect(TypeBuilder<SceneEnvironment>& t) {
    t.field("fogEnabled", &SceneEnvironment::fogEnabled)
        .field("fogColor", &SceneEnvironment::fogColor)
        .field("fogStartDistance", &SceneEnvironment::fogStartDistance)
        .field("fogEndDistance", &SceneEnvironment::fogEndDistance)
        .field("ambientColor", &SceneEnvironment::ambientColor)
        .field("lightDirection", &SceneEnvironment::lightDirection)
        .field("lightColor", &SceneEnvironment::lightColor);
  }

  ~SceneEnvironment() override;

  // Defaults: those of EnvironmentSettings, with fog on (a scene that places an environment
  // wants its fog).
  bool fogEnabled = true;
  Color fogColor = EnvironmentSettings{}.fogColor;
  float fogStartDistance = EnvironmentSettings{}.fogStartDistance;  // metres from the camera
  float fogEndDistance = EnvironmentSettings{}.fogEndDistance;      // metres
  Color ambientColor = EnvironmentSettings{}.ambientColor;
  Vec3 lightDirection = EnvironmentSettings{}.lightDirection;  // the way the light travels
  Color lightColor = EnvironmentSettings{}.lightColor;

  // The fields as the frame carries them: the light direction made unit length (straight
  // down if zero) and the fog end kept beyond its start.
  EnvironmentSettings settings() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;  // set while in the render system's list
};

}  // namespace sr
