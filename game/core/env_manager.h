#pragma once
// EnvManager: gives each level its look from the level number. The road texture, the
// building colour and the vertical fog's colour change every five levels and cycle through
// the roadTextures (step t = (level / 5) mod the number of textures, so levels 1-4 take step
// 0, 5-9 step 1, ...), while the sky colour (one key of backgroundColor at random) and the
// water (shown at even odds) are drawn anew for every level scene. It acts once, before its
// first frame, on the shared materials, the main camera and the scene environment's fog; it
// has no other behaviour.
//
// The gradients serve as palettes: key t of buildingColors and verticalFogColors goes with
// roadTextures[t]. A scene whose lists cannot serve (no road textures, too few keys) keeps
// its own look for what they would set, with one log line naming the field.
//
//   {"type": "EnvManager", "roadMat": "materials/level/road.json", "buildingMat": ...,
//    "verticalFogMat": ..., "horizontalFogColor": "#c4dcee",
//    "roadTextures": ["textures/road_a.json", ...], "buildingColors": {"keys": [...]},
//    "verticalFogColors": {"keys": [...]}, "backgroundColor": {"keys": [...]}, "water": "Water"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/color_gradient.h"
#include "engine/render/render_field_codecs.h"

#include <vector>

namespace sr::game {

class EnvManager : public Component {
 public:
  static constexpr const char* TypeName = "EnvManager";
  static void reflect(TypeBuilder<EnvManager>& t);

  // Levels that share one look.
  static constexpr int LevelsPerStep = 5;
  // The water shows when a draw of 0..99 is at least this.
  static constexpr int WaterHiddenBelow = 50;

  // ---- scene values
  MaterialRef roadMat;         // its main texture is replaced
  MaterialRef buildingMat;     // its colour is replaced
  MaterialRef verticalFogMat;  // its colour is replaced
  Color horizontalFogColor = Color::white();  // the scene fog's colour
  std::vector<TextureRef> roadTextures;       // one per step; must not be empty
  ColorGradient buildingColors;               // one key per step
  ColorGradient verticalFogColors;            // one key per step
  ColorGradient backgroundColor;              // candidate sky colours
  ObjectHandle water;

  // The step of `level` for `textureCount` road textures (0 when there are none).
  static int themeStep(int level, int textureCount);

  void onStart() override;

 private:
  void applyStep(int step);
};

}  // namespace sr::game
