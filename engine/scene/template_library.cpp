/*
 * Both lookups answer from stored handles while these still resolve, and otherwise read the file
 * and build new prototypes. Templates and groups share loading_ as a stack: enterLoading pushes a
 * path before the read and the caller pops it afterwards, so a nested load sees the whole chain
 * above it.
 */
#include "engine/scene/template_library.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object_file.h"

#include <algorithm>

namespace sr {

bool TemplateLibrary::enterLoading(const std::string& assetPath, std::string* error) {
  // With "a" and "b" in progress, a request for "a" fails with the chain "a -> b -> a".
  if (std::find(loading_.begin(), loading_.end(), assetPath) != loading_.end()) {
    std::string chain;
    for (const std::string& p : loading_) chain += p + " -> ";
    *error = "template \"" + assetPath + "\" contains itself (" + chain + assetPath + ")";
    return false;
  }
  loading_.push_back(assetPath);
  return true;
}

Object* TemplateLibrary::prototype(const std::string& assetPath, std::string* error) {
  if (auto it = prototypes_.find(assetPath); it != prototypes_.end())
    if (Object* o = it->second.get()) return o;
  auto text = engine_.assets().readText(assetPath, error);
  if (!text || !enterLoading(assetPath, error)) return nullptr;
  std::vector<Object*> roots;
  const ObjectFileRead how{ObjectFileKind::Template, Residence::Prototype, false};
  bool ok = readObjectFile(engine_, assetPath, std::move(*text), how, roots, error);
  // Popped on failure too; a path left behind would make the next try look like a cycle.
  loading_.pop_back();
  if (!ok) return nullptr;  // the reader frees what it made
  Object* root = roots.front();
  prototypes_[assetPath] = root->handle();
  return root;
}

bool TemplateLibrary::group(const std::string& assetPath, std::vector<const Object*>& out, std::string* error) {
  out.clear();
  if (auto it = groups_.find(assetPath); it != groups_.end()) {
    for (const ObjectHandle& h : it->second) out.push_back(h.get());
    // One dead handle is enough to rebuild the whole group, so the caller never gets a partial
    // list.
    if (std::find(out.begin(), out.end(), nullptr) == out.end()) return true;
    out.clear();
  }
  auto text = engine_.assets().readText(assetPath, error);
  if (!text || !enterLoading(assetPath, error)) return false;
  std::vector<Object*> roots;
  const ObjectFileRead how{ObjectFileKind::Objects, Residence::Prototype, false};
  bool ok = readObjectFile(engine_, assetPath, std::move(*text), how, roots, error);
  loading_.pop_back();
  if (!ok) return false;
  std::vector<ObjectHandle>& handles = groups_[assetPath];
  handles.clear();
  for (Object* root : roots) {
    handles.push_back(root->handle());
    out.push_back(root);
  }
  return true;
}

}  // namespace sr
