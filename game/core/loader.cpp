#include "game/core/loader.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/core/publisher_services.h"
#include "game/core/store_keys.h"
#include "game/core/stored_int.h"

#include <string>

namespace sr::game {

void Loader::reflect(TypeBuilder<Loader>& t) {
  t.field("levelCount", &Loader::levelCount)
      .field("firstSceneIndex", &Loader::firstSceneIndex)
      .operation("OpenGameScene", &Loader::openGameScene)
      .operation("ReloadScene", &Loader::reloadScene)
      .operation("LoadNextScene", &Loader::loadNextScene)
      .operation("CalculateNextSceneIndex", &Loader::calculateNextSceneIndex);
}

void Loader::onCreate() {
  survivor_ = engine().instances().claimSurvivor(*this);
  if (!survivor_) return;
  if (levelCount < 1)
    engine().log().info("loader: Loader.levelCount is " + std::to_string(levelCount) +
                        "; a build needs at least one level scene");
  // Only the first loader of a run gets here, so the services are set up once per run.
  PublisherServices::setUp();
  engine().log().trace("loader: publisher services set up");
}

void Loader::onStart() {
  if (survivor_) openGameScene();
}

bool Loader::isLevelScene(int index) {
  return index >= firstSceneIndex && index < firstSceneIndex + levelCount && index >= 0 &&
         index < engine().scenes().sceneCount();
}

void Loader::openGameScene() {
  int index = engine().store().getInt(StoreKeys::CurrentSceneIndex, firstSceneIndex);
  // An update may have removed scenes since the index was stored; the first level is always
  // there, and a stuck boot screen is worse than restarting the rotation.
  if (!isLevelScene(index)) {
    engine().log().info("loader: stored scene index " + std::to_string(index) +
                        " is not a level scene (levels are " + std::to_string(firstSceneIndex) +
                        ".." + std::to_string(firstSceneIndex + levelCount - 1) + ", " +
                        std::to_string(engine().scenes().sceneCount()) +
                        " scenes in the build list); opening scene " +
                        std::to_string(firstSceneIndex));
    index = firstSceneIndex;
  }
  engine().scenes().load(index);
}

void Loader::reloadScene() { engine().scenes().reload(); }

void Loader::loadNextScene() {
  calculateNextSceneIndex();
  engine().scenes().load(nextSceneIndex_);
}

void Loader::calculateNextSceneIndex() {
  PreferenceStore& store = engine().store();
  // The level just finished, as stored: the store, not the manager, is what a restart sees.
  int finishedLevel = store.getInt(StoreKeys::CurrentLevelNumber, StoreKeys::CurrentLevelNumberDefault);
  int next;
  if (finishedLevel < levelCount) {
    next = engine().scenes().activeIndex() + 1;  // the build order, from the scene being played
  } else {
    next = engine().random().range(firstSceneIndex, firstSceneIndex + levelCount);
  }
  nextSceneIndex_ = next;
  store.setInt(StoreKeys::CurrentSceneIndex, next);
  if (GameManager* manager = GameManager::instance(engine()))
    manager->setCurrentLevel(addSaturated(manager->currentLevel(), 1));
}

}  // namespace sr::game
