/*
 * Looks textures up by key and makes them on demand. A lookup tries the map first; on a miss it
 * reads the recipe's text, parses it with the direct reader, and falls back on a parsed document
 * when that declines, which also supplies the error text. Both get and add end in store, so names,
 * ids and sharing are settled in one place.
 */
#include "engine/render/texture_library.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_reader.h"
#include "engine/render/recipe_path.h"
#include "engine/render/texture_recipe.h"
#include "engine/render/texture_recipe_direct_reader.h"

namespace sr {

namespace {

bool readThroughDocument(std::string text, std::string_view key, TextureRecipe& out, std::string* error) {
  std::string readError;
  auto document = JsonDocument::parseOwned(std::move(text), AssetLoader::displayName(key), &readError);
  if (!document) {
    if (error) *error = readError;
    return false;
  }
  AssetReader reader(*document);
  // The direct reader may have left this half-filled, and shapes are appended rather than
  // assigned, so leftovers would end up in the result.
  out = TextureRecipe();
  if (readTextureRecipe(reader, out)) return true;
  if (error) *error = reader.error();
  return false;
}

}  // namespace

TextureRef TextureLibrary::get(std::string_view key, std::string* error) {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (!isRecipePath(key)) {
    if (error)
      *error = "unknown texture \"" + std::string(key) +
               "\" (expected a texture recipe path ending in .json or a texture added by code)";
    return nullptr;
  }
  std::string readError;
  std::optional<std::string> text = assets_.readText(key, &readError);
  if (!text) {
    if (error) *error = readError;
    return nullptr;
  }
  TextureRecipe recipe;
  // A recipe the direct reader cannot take is read as a document, which refuses it with its place.
  if (!readTextureRecipeDirect(*text, recipe) && !readThroughDocument(std::move(*text), key, recipe, error))
    return nullptr;
  return store(std::string(key), generateTexture(recipe));
}

TextureRef TextureLibrary::add(std::string name, const TextureRecipe& recipe, std::string* error) {
  if (name.empty() || isRecipePath(name) || textures_.count(name) > 0) {
    if (error) *error = "cannot add texture \"" + name + "\": the name is empty, a file path or taken";
    return nullptr;
  }
  return store(std::move(name), generateTexture(recipe));
}

TextureRef TextureLibrary::store(std::string name, Texture texture) {
  // Copied, not moved, because the name is needed again as the map key.
  texture.name = name;
  // Ids start at 1 and rise by one per stored texture; a failed get or add returns before this and
  // uses none up.
  texture.id = nextId_++;
  auto ref = std::make_shared<const Texture>(std::move(texture));
  textures_.emplace(std::move(name), ref);
  return ref;
}

}  // namespace sr
