/*
 * Resolves a key to one shared material, reading a file the first time its path is asked for and
 * keeping the result in the map. A file is tried with the quick text reader; if that or its
 * texture lookup fails, the same text goes through the document reader, which words the error.
 * Every material takes its id from the counter in make(), and own copies stay out of the map.
 */
#include "engine/render/material_library.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_reader.h"
#include "engine/render/material_file_reader.h"
#include "engine/render/recipe_path.h"
#include "engine/render/texture_library.h"

namespace sr {

MaterialRef MaterialLibrary::get(std::string_view key, std::string* error) {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  if (isRecipePath(key)) return load(std::string(key), error);
  if (error)
    *error = "unknown material \"" + std::string(key) +
             "\" (expected a material file path ending in .json or a material made by code)";
  return nullptr;
}

MaterialRef MaterialLibrary::create(std::string name, Color color, std::string* error) {
  // A name shaped like a file path is turned down because get() looks in the map first, so it
  // would hide the file of that path.
  if (name.empty() || isRecipePath(name) || materials_.count(name) > 0) {
    if (error) *error = "cannot create material \"" + name + "\": the name is empty, a file path or taken";
    return nullptr;
  }
  MaterialRef m = make(name);
  m->color = color;
  // make() took its own copy of the name, so it is still whole here and can be moved into the key.
  materials_.emplace(std::move(name), m);
  return m;
}

// `original` must not be null. If B is an own copy of A, copying B takes B's present look but A as
// origin, so origins never chain and batchMaterial() has to look back only one step.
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
  std::optional<std::string> text = assets_.readText(path, &readError);
  if (!text) {
    if (error) *error = readError;
    return nullptr;
  }
  MaterialFile file;
  if (readMaterialFileDirect(*text, file)) {
    if (!file.hasTexture) return store(path, file, nullptr);
    // A texture that fails is looked up again below, where the refusal can be placed.
    if (TextureRef texture = textures_.get(file.mainTexture, nullptr)) return store(path, file, std::move(texture));
  }
  // The text is handed over rather than read from disk again. Whatever the quick reader left in
  // `file` is dropped, as the document route fills a fresh one.
  return loadThroughDocument(path, std::move(*text), error);
}

MaterialRef MaterialLibrary::loadThroughDocument(const std::string& path, std::string text, std::string* error) {
  std::string readError;
  auto document = JsonDocument::parseOwned(std::move(text), AssetLoader::displayName(path), &readError);
  if (!document) {
    if (error) *error = readError;
    return nullptr;
  }
  AssetReader r(*document);
  MaterialFile file;
  bool ok = readMaterialFile(r, file);
  TextureRef texture;
  if (ok && file.hasTexture) {
    std::string textureError;
    texture = textures_.get(file.mainTexture, &textureError);
    // Located twice: where the material names the texture, then the fault inside it.
    if (!texture) ok = r.refuseField(*r.member("mainTexture"), "mainTexture", textureError);
  }
  // Covers a refused field and a refused texture alike. Leaving before store() keeps the path out
  // of the map, so the next get() tries the file anew.
  if (!ok) {
    if (error) *error = r.error();
    return nullptr;
  }
  return store(path, file, std::move(texture));
}

// Both file routes end here. The path is not yet in the map, since get() calls load() only after
// failing to find it, so emplace does insert.
MaterialRef MaterialLibrary::store(const std::string& path, const MaterialFile& file, TextureRef texture) {
  MaterialRef m = make(path);
  m->color = file.color;
  m->mainTexture = std::move(texture);
  m->tiling = file.tiling;
  m->transparent = file.transparent;
  m->unlit = file.unlit;
  materials_.emplace(path, m);
  return m;
}

}  // namespace sr
