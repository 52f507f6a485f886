/*
 * Checks the level's end panels after each frame and counts a panel only when it is first seen,
 * however long it stays up.
 */
#include "app/level_end_watcher.h"

#include "engine/runtime/engine.h"
#include "game/ui/ui_manager.h"

namespace sr::app {

namespace {
bool shown(const ObjectHandle& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

void LevelEndWatcher::afterFrame(Engine& engine) {
  game::GameManager* manager = game::GameManager::instance(engine);
  if (!manager || engine.scenes().loadPending()) {
    // Dropping the handle makes the next manager count as a new level, even if it is the same
    // object after the load.
    levelSeen_.reset();
    waits_ = false;
    return;
  }
  if (levelSeen_.get() != manager) {
    levelSeen_ = ComponentHandle<game::GameManager>(manager);
    wonCounted_ = failedCounted_ = false;
    waits_ = false;
    return;  // its first-frame hooks run in the next frame
  }
  game::UIManager* hud = game::UIManager::instance(engine);
  const bool won = hud && shown(hud->endLevelPanel);
  const bool failed = hud && shown(hud->failedPanel);
  if (won && !wonCounted_) {
    wonCounted_ = true;
    ++wonCount_;
    engine.log().info("headless: level " + std::to_string(manager->currentLevel()) + " won");
  }
  if (failed && !failedCounted_) {
    failedCounted_ = true;
    ++failedCount_;
    engine.log().info("headless: level " + std::to_string(manager->currentLevel()) + " failed");
  }
  // Stays true for as long as a panel is up, not only in the frame that counts it.
  waits_ = !manager->gameStarted() || won || failed;
}

}  // namespace sr::app
