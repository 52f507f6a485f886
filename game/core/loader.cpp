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

// A second press in the frame that already asked for a scene (two fingers, or a tap and a
// key) finds the first change on its way; asking again would raise the level once more.
bool Loader::sceneChangeOnItsWay() {
  if (!engine().scenes().loadPending()) return false;
  engine().log().trace("loader: a scene change is already on its way; this one is ignored");
  return true;
}

void Loader::reloadScene() {
  if (sceneChangeOnItsWay()) return;
  engine().scenes().reload();
}

void Loader::loadNextScene() {
  if (sceneChangeOnItsWay()) return;
  const int next = pickNextSceneIndex();
  if (!isLevelScene(next) || !engine().scenes().load(next)) {
    engine().log().info("loader: cannot load the next level scene " + std::to_string(next) +
                        "; the level number and the stored scene stay as they were");
    return;
  }
  storeNextScene(next);
}

void Loader::calculateNextSceneIndex() { storeNextScene(pickNextSceneIndex()); }

int Loader::pickNextSceneIndex() {
  // The level just finished, as stored: the store, not the manager, is what a restart sees.
  const int finishedLevel =
      engine().store().getInt(StoreKeys::CurrentLevelNumber, StoreKeys::CurrentLevelNumberDefault);
  if (finishedLevel >= levelCount) return engine().random().range(firstSceneIndex, firstSceneIndex + levelCount);
  // The build order, from the scene being played. A store whose level number and scene
  // disagree can be on the last level scene (or on none) here: the order starts again.
  const int active = engine().scenes().activeIndex();
  if (!isLevelScene(active)) return firstSceneIndex;
  return firstSceneIndex + (active - firstSceneIndex + 1) % levelCount;
}

void Loader::storeNextScene(int index) {
  nextSceneIndex_ = index;
  if (GameManager* manager = GameManager::instance(engine()))
    manager->advanceLevel({{StoreKeys::CurrentSceneIndex, index}});
  else
    engine().store().setInt(StoreKeys::CurrentSceneIndex, index);
}

}  // namespace sr::game
