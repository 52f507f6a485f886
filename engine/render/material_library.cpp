#include "engine/render/material_library.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_reader.h"
#include "engine/render/recipe_path.h"
#include "engine/render/texture_library.h"

namespace sr {

MaterialRef MaterialLibrary::get(std::string_view key, std::string* error) {
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  if (isRecipePath(key)) return load(std::string(key), error);
  if (error)
    *error = "unknown material \"" + std::string(key) +
             "\" (expected a material file path ending in .json or a material made by code)";
  return nullptr;
}

MaterialRef MaterialLibrary::create(std::string name, Color color, std::string* error) {
  if (name.empty() || isRecipePath(name) || materials_.count(name) > 0) {
    if (error) *error = "cannot create material \"" + name + "\": the name is empty, a file path or taken";
    return nullptr;
  }
  MaterialRef m = make(name);
  m->color = color;
  materials_.emplace(std::move(name), m);
  return m;
}

MaterialRef MaterialLibrary::makeOwnCopy(const MaterialRef& original) {
  const MaterialRef& origin = original->origin() ? original->origin() : original;
  MaterialRef copy = make(origin->name() + " (own copy)");
  copy->color = original->color;
  copy->mainTexture = original->mainTexture;
  copy->tiling = original->tiling;
  copy->transparent = original->transparent;
  copy->unlit = original->unlit;
  copy->origin_ = origin;
  return copy;
}

MaterialRef MaterialLibrary::make(std::string name) {
  // The constructor is private so that ids stay unique; make_shared cannot reach it.
  return MaterialRef(new Material(std::move(name), nextId_++));
}

MaterialRef MaterialLibrary::load(const std::string& path, std::string* error) {
  std::string readError;
  auto document = assets_.readJson(path, &readError);
  if (!document) {
    if (error) *error = readError;
    return nullptr;
  }
  AssetReader r(*document);
  Color color;
  std::string textureKey;
  Vec2 tiling{1, 1};
  bool transparent = false, unlit = false;
  bool ok = r.expectObject({"color", "mainTexture", "tiling", "transparent", "unlit"}) &&
            r.read("color", color, true) && r.read("mainTexture", textureKey, false) &&
            r.read("tiling", tiling, false) && r.read("transparent", transparent, false) &&
            r.read("unlit", unlit, false);
  if (ok && !(tiling.x > 0 && tiling.y > 0))
    ok = r.refuseField(*r.member("tiling"), "tiling", "expected two positive repeat counts [u, v]");
  TextureRef texture;
  if (ok && r.member("mainTexture")) {
    std::string textureError;
    texture = textures_.get(textureKey, &textureError);
    // Located twice: where the material names the texture, then the fault inside it.
    if (!texture) ok = r.refuseField(*r.member("mainTexture"), "mainTexture", textureError);
  }
  if (!ok) {
    if (error) *error = r.error();
    return nullptr;
  }
  MaterialRef m = make(path);
  m->color = color;
  m->mainTexture = std::move(texture);
  m->tiling = tiling;
  m->transparent = transparent;
  m->unlit = unlit;
  materials_.emplace(path, m);
  return m;
}

}  // namespace sr
