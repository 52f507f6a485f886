#include "engine/scene/template_library.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object_builder.h"

#include <algorithm>

namespace sr {

Object* TemplateLibrary::prototype(const std::string& assetPath, std::string* error) {
  if (auto it = prototypes_.find(assetPath); it != prototypes_.end())
    if (Object* o = it->second.get()) return o;
  if (std::find(loading_.begin(), loading_.end(), assetPath) != loading_.end()) {
    std::string chain;
    for (const std::string& p : loading_) chain += p + " -> ";
    *error = "template \"" + assetPath + "\" contains itself (" + chain + assetPath + ")";
    return nullptr;
  }
  auto document = engine_.assets().readJson(assetPath, error);
  if (!document) return nullptr;

  loading_.push_back(assetPath);
  ObjectBuilder builder(engine_, *document, Residence::Prototype);
  bool ok = builder.buildRoot(document->root()) && builder.resolveReferences();
  loading_.pop_back();
  if (!ok) {
    *error = builder.error();
    return nullptr;  // the builder frees what it made
  }
  Object* root = builder.takeRoots().front();
  prototypes_[assetPath] = root->handle();
  return root;
}

}  // namespace sr
