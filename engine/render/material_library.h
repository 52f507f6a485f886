#pragma once
// MaterialLibrary: every material of the run. Keys are material file paths
// ("materials/road.json", read on first use) and names of materials made by code; both are
// shared by everyone who asks for the same key. Own copies for single renderers are made
// here too but kept under no key (they live as long as someone holds them). Scene fields of
// material type resolve here at load time.
//
// A material file:
//   { "color": "#ffffff", "mainTexture": "textures/road_a.json", "tiling": [1, 40],
//     "transparent": false, "unlit": false }
// color is required; mainTexture (a texture key, see TextureLibrary), tiling ([u, v],
// positive), transparent and unlit are optional.

#include "engine/render/material.h"

#include <map>
#include <string>
#include <string_view>

namespace sr {

class AssetLoader;
class TextureLibrary;
struct MaterialFile;

class MaterialLibrary {
 public:
  MaterialLibrary(const AssetLoader& assets, TextureLibrary& textures) : assets_(assets), textures_(textures) {}
  MaterialLibrary(const MaterialLibrary&) = delete;
  MaterialLibrary& operator=(const MaterialLibrary&) = delete;

  // The shared material called `key`: a file path ending in ".json" or the name of one made
  // by create(). On failure returns null and sets `error` (the file, line, column and field
  // of the fault, or why the name is unknown); a refused file is read again next time.
  MaterialRef get(std::string_view key, std::string* error);
  // A new shared material under `name` (not ending in ".json", not taken: otherwise null
  // and `error`).
  MaterialRef create(std::string name, Color color, std::string* error);
  // A new material that starts as a copy of `original` and belongs to no key: a renderer's
  // own copy. Its origin is `original`'s origin if it has one, so copies of copies still
  // share their batch.
  MaterialRef makeOwnCopy(const MaterialRef& original);

  int sharedMaterialCount() const { return static_cast<int>(materials_.size()); }

 private:
  MaterialRef make(std::string name);
  // Reads the file straight from its text; one it cannot take is read as a document, which
  // refuses it with its place.
  MaterialRef load(const std::string& path, std::string* error);
  MaterialRef loadThroughDocument(const std::string& path, std::string text, std::string* error);
  MaterialRef store(const std::string& path, const MaterialFile& file, TextureRef texture);

  const AssetLoader& assets_;
  TextureLibrary& textures_;
  std::map<std::string, MaterialRef, std::less<>> materials_;
  std::uint32_t nextId_ = 1;
};

}  // namespace sr
