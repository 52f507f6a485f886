/*
 * Two depth-first walks ask the same rules of each component, parents before children, and stop at
 * the first rule that returns a non-empty string. checkSceneRules also carries a position in the
 * document down the tree so that it can report the break through the reader, while sceneRulesKept
 * only answers yes or no.
 */
#include "engine/scene/scene_rules.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace sr {
namespace {

bool checkTree(const Object& o, const nlohmann::json* at,
               const std::function<const nlohmann::json*(const Object&)>& describedAt, AssetReader& reader) {
  // An object without its own description inherits its parent's: a break in a template's child is
  // reported at the instance the file describes, or at the document root if no ancestor has one.
  if (const nlohmann::json* own = describedAt(o)) at = own;
  for (const auto& c : o.components()) {
    for (const auto& rule : c->type().sceneRules) {
      std::string broken = rule(*c);
      if (broken.empty()) continue;
      reader.setObjectPath(o.path());
      reader.setField(c->type().name);
      return reader.refuse(*at, std::move(broken));
    }
  }
  for (int i = 0; i < o.childCount(); ++i)
    if (!checkTree(*o.child(i), at, describedAt, reader)) return false;
  return true;
}

bool keptInTree(const Object& o) {
  for (const auto& c : o.components())
    for (const auto& rule : c->type().sceneRules)
      if (!rule(*c).empty()) return false;
  for (int i = 0; i < o.childCount(); ++i)
    if (!keptInTree(*o.child(i))) return false;
  return true;
}

}  // namespace

bool sceneRulesKept(const std::vector<Object*>& roots) {
  for (const Object* root : roots)
    if (!keptInTree(*root)) return false;
  return true;
}

bool checkSceneRules(const std::vector<Object*>& roots,
                     const std::function<const nlohmann::json*(const Object&)>& describedAt,
                     AssetReader& reader) {
  for (const Object* root : roots)
    if (!checkTree(*root, &reader.document().root(), describedAt, reader)) return false;
  return true;
}

}  // namespace sr
