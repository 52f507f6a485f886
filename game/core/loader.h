#pragma once
// Loader: the boot scene's survivor. At its creation it becomes the one loader of the run
// (a later copy destroys its own object), survives every scene load and makes the
// publisher services' one set-up call. Before its first frame it opens the level scene the
// store names. Afterwards it loads scenes for the game manager: the same scene again
// (replay) or the next level scene, which it also picks and stores, advancing the level
// number.
//
// Level scenes occupy the build indices firstSceneIndex .. firstSceneIndex + levelCount - 1,
// in level order. Levels 1 .. levelCount follow the build order; every later level is a
// level scene picked at random (the one just played included).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

namespace sr::game {

class Loader : public Component {
 public:
  static constexpr const char* TypeName = "Loader";
  static void reflect(TypeBuilder<Loader>& t);

  // The surviving loader of the run, or nullptr.
  static Loader* instance(Engine& engine) { return classInstance<Loader>(engine); }

  // ---- scene values
  int levelCount = 1;       // distinct level scenes, at least 1
  int firstSceneIndex = 1;  // build index of the first level scene

  // Loads the scene stored under "CurrentSceneIndex" (firstSceneIndex when absent). A stored
  // index that is not a level scene of the build list opens firstSceneIndex instead, with a
  // log line. Called once, before the loader's first frame.
  void openGameScene();
  // Loads the active scene again (the level's replay). Like loadNextScene, it does nothing
  // while a scene change asked for in this frame is still waiting.
  void reloadScene();
  // Picks the next scene and loads it; only once the scene is accepted are it and the raised
  // level number stored (together, in one write). A scene that cannot be loaded leaves the
  // level, the level number and the store as they were, with a log line.
  void loadNextScene();
  // Picks the scene after the level just finished (the level number is read from the store),
  // stores it under "CurrentSceneIndex" and advances the game manager's level number, both
  // in one write.
  void calculateNextSceneIndex();
  int nextSceneIndex() const { return nextSceneIndex_; }

  void onCreate() override;
  void onStart() override;

 private:
  bool isLevelScene(int index);
  // True (with a trace line) when a scene load asked for in this frame has not happened yet.
  bool sceneChangeOnItsWay();
  // The scene after the level just finished: the next in build order (after the last level
  // scene, the first) while the stored level number is below levelCount, else a random one.
  int pickNextSceneIndex();
  void storeNextScene(int index);

  int nextSceneIndex_ = 0;
  bool survivor_ = false;
};

}  // namespace sr::game
