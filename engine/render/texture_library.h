#pragma once
// TextureLibrary: every texture of the run, generated once and shared. Keys are recipe
// paths ("textures/road_a.json", read and generated on first use, see texture_recipe.h)
// and names of textures added by code. Materials and texture fields of components resolve
// here at load time; nothing is generated during a frame.

#include "engine/render/texture.h"

#include <map>
#include <string>
#include <string_view>

namespace sr {

class AssetLoader;
struct TextureRecipe;

class TextureLibrary {
 public:
  explicit TextureLibrary(const AssetLoader& assets) : assets_(assets) {}
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  // The texture called `key`: a recipe path ending in ".json" or the name of one added by
  // code. On failure returns null and sets `error` (the recipe's file, line, column and
  // field, or why the name is unknown). A refused recipe is not remembered: it is read
  // again on the next request.
  TextureRef get(std::string_view key, std::string* error);
  // Generates `recipe` and keeps it under `name` (not ending in ".json", not taken:
  // otherwise null and `error`).
  TextureRef add(std::string name, const TextureRecipe& recipe, std::string* error);

  int textureCount() const { return static_cast<int>(textures_.size()); }

 private:
  TextureRef store(std::string name, Texture texture);

  const AssetLoader& assets_;
  std::map<std::string, TextureRef, std::less<>> textures_;
  std::uint32_t nextId_ = 1;
};

}  // namespace sr
