#pragma once
// Scenes: a build list ("scenes/build.json": {"scenes": ["scenes/boot.json", ...]}) maps
// build indices to scene files. Loading a scene replaces every running object except those
// marked to survive loads. The file is read and built when the load is asked for, so a
// refused file leaves the current scene exactly as it was; the change itself happens at
// the end of the frame (or at once when asked outside a frame), after that frame's
// destruction. Game time runs on across loads.
//
// A scene file: { "objects": [ <object descriptions, see ObjectBuilder> ] }

#include "engine/core/world.h"

#include <memory>
#include <string>
#include <vector>

namespace sr {

class Engine;
class ObjectBuilder;
class JsonDocument;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Reads the build list. False (with the reason logged and in `error`) when it is missing
  // or malformed.
  bool loadBuildList(std::string* error = nullptr, const std::string& path = "scenes/build.json");
  int sceneCount() const { return static_cast<int>(scenePaths_.size()); }
  const std::string& scenePath(int index) const { return scenePaths_.at(static_cast<std::size_t>(index)); }

  // Asks for scene `index`. False, with one log line naming the fault, when the index is
  // outside the build list or the file is refused; the current scene then stays.
  bool load(int index);
  // Loads the active scene again.
  bool reload();
  // The build index of the active scene; -1 before the first load.
  int activeIndex() const { return activeIndex_; }
  // A scene load is waiting for the end of the frame.
  bool loadPending() const { return pending_ != nullptr; }
  // Loads refused so far (an index outside the build list, a file missing or refused), and
  // the last one's reason as its log line gives it, without "scene: ". The run stays where
  // it was; its owner decides whether a game that cannot have its scene goes on.
  int refusalCount() const { return refusalCount_; }
  const std::string& lastRefusal() const { return lastRefusal_; }
  // Builds and applies a scene file that is not in the build list (tools and tests); the
  // active index becomes -1.
  bool loadFile(const std::string& path);

  // ---- the frame's destruction stage
  void applyPendingLoad();

 private:
  struct Pending;
  bool stage(const std::string& path, int index);
  bool refuse(std::string reason);

  Engine& engine_;
  std::vector<std::string> scenePaths_;
  int activeIndex_ = -1;
  std::unique_ptr<Pending> pending_;
  bool applying_ = false;
  int refusalCount_ = 0;
  std::string lastRefusal_;
};

}  // namespace sr
