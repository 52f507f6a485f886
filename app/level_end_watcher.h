#pragma once
// LevelEndWatcher: counts the levels of a run that ended, from what the player sees: a level
// is won when its end-level panel appears and failed when its failed panel appears. Read
// after every frame; each panel counts once per level scene it belongs to.

#include "engine/core/handle.h"
#include "game/core/game_manager.h"

namespace sr {
class Engine;
}

namespace sr::app {

class LevelEndWatcher {
 public:
  // Looks at the current level's panels; call after each frame. Logs one line per ended level.
  void afterFrame(Engine& engine);

  int wonCount() const { return wonCount_; }
  int failedCount() const { return failedCount_; }
  int endedCount() const { return wonCount_ + failedCount_; }
  // The game waits for a button: the level's start panel, or its failed or end-level panel.
  // False until the level has run a frame, so its first-frame hooks have read the store.
  bool gameWaits() const { return waits_; }

 private:
  // The game manager of the level being watched; a handle, so a reload that reuses its memory
  // still reads as a new level.
  ComponentHandle<game::GameManager> levelSeen_;
  bool wonCounted_ = false;
  bool failedCounted_ = false;
  bool waits_ = false;
  int wonCount_ = 0;
  int failedCount_ = 0;
};

}  // namespace sr::app
