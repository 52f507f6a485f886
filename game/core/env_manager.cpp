/*
 * Applies a level's look once, in the start hook. The level number is reduced to a step that
 * indexes the road textures and both palettes, while water and sky come from the engine's random
 * source. Missing materials, camera, water or environment are skipped one by one.
 */
#include "game/core/env_manager.h"

#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "engine/render/scene_environment.h"
#include "game/core/game_manager.h"

#include <string>

namespace sr::game {

void EnvManager::reflect(TypeBuilder<EnvManager>& t) {
  t.field("roadMat", &EnvManager::roadMat)
      .field("buildingMat", &EnvManager::buildingMat)
      .field("verticalFogMat", &EnvManager::verticalFogMat)
      .field("horizontalFogColor", &EnvManager::horizontalFogColor)
      .field("roadTextures", &EnvManager::roadTextures)
      .field("buildingColors", &EnvManager::buildingColors)
      .field("verticalFogColors", &EnvManager::verticalFogColors)
      .field("backgroundColor", &EnvManager::backgroundColor)
      .field("water", &EnvManager::water);
}

// With 3 textures, level 12 gives 12 / 5 = 2 and step 2; level 15 gives 3 % 3 = 0, the first look
// again.
int EnvManager::themeStep(int level, int textureCount) {
  if (textureCount <= 0) return 0;
  // A level below 0 (a hand-edited store) still lands on a step of the list.
  const int step = (level / LevelsPerStep) % textureCount;
  // C++ remainders keep the dividend's sign: level -7 with 3 textures gives -1 % 3 = -1, raised to
  // 2.
  return step < 0 ? step + textureCount : step;
}

void EnvManager::onStart() {
  const GameManager* manager = GameManager::instance(engine());
  // GameManager::onCreate sets the level, so it is read at start; without a manager, level 1 means
  // step 0.
  const int level = manager ? manager->currentLevel() : 1;
  const int step = themeStep(level, static_cast<int>(roadTextures.size()));

  Random& random = engine().random();
  if (random.range(0, 100) < WaterHiddenBelow)
    if (Object* waterObject = water.get()) waterObject->setActive(false);
  // An empty gradient has no key to draw, so the camera keeps its colour.
  if (backgroundColor.keyCount() > 0)
    if (Camera* camera = engine().render().mainCamera())
      camera->backgroundColor = backgroundColor.keyColor(random.range(0, backgroundColor.keyCount()));

  applyStep(step);
  if (SceneEnvironment* environment = engine().render().environment()) environment->fogColor = horizontalFogColor;
  engine().log().trace("env: level " + std::to_string(level) + " takes look " + std::to_string(step));
}

void EnvManager::applyStep(int step) {
  Log& log = engine().log();
  const std::string where = "EnvManager (" + object().path() + "): ";
  // themeStep returns 0 for an empty list too, so this check must come before roadTextures[0] is
  // read.
  if (roadTextures.empty()) {
    log.infoOnce("EnvManager/no-road-textures",
                 where + "roadTextures is empty; the road, buildings and vertical fog keep their scene look");
    return;
  }
  if (roadMat) roadMat->mainTexture = roadTextures[static_cast<std::size_t>(step)];
  // The step is bounded by the texture count, not the key count: with 4 textures and 3 keys, step
  // 3 has no colour.
  if (step < buildingColors.keyCount()) {
    if (buildingMat) buildingMat->color = buildingColors.keyColor(step);
  } else {
    log.infoOnce("EnvManager/building-keys", where + "buildingColors has " + std::to_string(buildingColors.keyCount()) +
                                                 " keys, fewer than the " + std::to_string(roadTextures.size()) +
                                                 " road textures; the buildings keep their colour");
  }
  if (step < verticalFogColors.keyCount()) {
    if (verticalFogMat) verticalFogMat->color = verticalFogColors.keyColor(step);
  } else {
    log.infoOnce("EnvManager/fog-keys", where + "verticalFogColors has " + std::to_string(verticalFogColors.keyCount()) +
                                            " keys, fewer than the " + std::to_string(roadTextures.size()) +
                                            " road textures; the vertical fog keeps its colour");
  }
}

}  // namespace sr::game
