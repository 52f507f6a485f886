/*
 * A load has two steps: stage reads and builds the requested file into a Pending, and
 * applyPendingLoad destroys the running scene's objects and commits the staged roots. pending_
 * holds one request at a time, and stage replaces it only after a successful build, so a refused
 * request leaves an earlier waiting one in place. Loading by index needs loadBuildList first,
 * while loadFile works without it.
 */
#include "engine/scene/scene_manager.h"

#include "engine/runtime/engine.h"
#include "engine/core/field_codec.h"
#include "engine/scene/object_file.h"

#include <utility>

namespace sr {

// A scene built and waiting to replace the running one; a newer request frees it unused.
struct SceneManager::Pending {
  World& world;
  std::vector<Object*> roots;
  int index;
  std::string path;

  // Frees only roots that were never committed: applyPendingLoad empties the list as it hands them
  // to the world.
  ~Pending() {
    for (Object* root : roots) world.discardDetached(*root);
  }
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

bool SceneManager::loadBuildList(std::string* error, const std::string& path) {
  std::string why;
  auto fail = [&](std::string message) {
    engine_.log().info("scene: " + message);
    if (error) *error = message;
    return false;
  };
  auto document = engine_.assets().readJson(path, &why);
  if (!document) return fail(why);
  const nlohmann::json& root = document->root();
  auto scenes = root.is_object() ? root.find("scenes") : root.end();
  if (!root.is_object() || scenes == root.end() || !scenes->is_array() || scenes->empty())
    return fail(document->where(root) + ": expected {\"scenes\": [\"<scene file>\", ...]} with at least one scene");
  std::vector<std::string> paths;
  for (const nlohmann::json& s : *scenes) {
    if (!s.is_string()) return fail(document->where(s) + ": expected the path of a scene file, got " + describeJson(s));
    paths.push_back(s.get<std::string>());
  }
  // Replaced only after every entry has passed, so a malformed list leaves the previous paths in
  // force.
  scenePaths_ = std::move(paths);
  return true;
}

bool SceneManager::refuse(std::string reason) {
  engine_.log().info("scene: " + reason);
  ++refusalCount_;
  lastRefusal_ = std::move(reason);
  return false;
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= sceneCount())
    return refuse("no scene " + std::to_string(index) + " in the build list (" + std::to_string(sceneCount()) +
                  " scenes)");
  return stage(scenePath(index), index);
}

// After loadFile, as before the first load, the index is -1; this then returns false without
// logging or counting a refusal.
bool SceneManager::reload() { return activeIndex_ >= 0 && load(activeIndex_); }

bool SceneManager::loadFile(const std::string& path) { return stage(path, -1); }

bool SceneManager::stage(const std::string& path, int index) {
  std::string error;
  std::optional<std::string> text = engine_.assets().readText(path, &error);
  if (!text) return refuse(error);
  auto pending = std::unique_ptr<Pending>(new Pending{engine_.world(), {}, index, path});
  const ObjectFileRead how{ObjectFileKind::Objects, Residence::Staged, true};
  if (!readObjectFile(engine_, path, std::move(*text), how, pending->roots, &error)) return refuse(error);
  pending_ = std::move(pending);  // a newer request replaces an older one
  if (!engine_.inFrame() && !applying_) applyPendingLoad();
  return true;
}

void SceneManager::applyPendingLoad() {
  if (applying_) return;
  applying_ = true;
  // A hook of the new scene may ask for another load; it follows once this one is in.
  while (pending_) {
    // Taken out before anything else runs, so a request made by a hook lands in an empty slot and
    // the loop's next turn finds it.
    std::unique_ptr<Pending> pending = std::move(pending_);
    World& world = engine_.world();
    world.destroySceneObjects();
    // Set before the commit, so a hook of the new scene that calls reload() asks for the new
    // index, not the old one.
    activeIndex_ = pending->index;
    engine_.log().trace("scene: loaded " + std::to_string(pending->index) + " (" + pending->path + ")");
    world.commitStaged(std::exchange(pending->roots, {}));
  }
  applying_ = false;
}

}  // namespace sr
