#pragma once
// MeshLibrary: every mesh of the run, built once and shared by name. Names are the built-in
// shapes ("box", "sphere", "capsule", "cylinder", "plane", "quad", each with its default
// parameters), mesh recipe files ("meshes/gem.json", read on first use) and meshes added by
// code. The scene loader resolves a renderer's "mesh" field here; renderers keep a MeshRef.
// Load time only: a frame never builds a mesh.
//
// A mesh recipe names a shape and overrides its parameters (mesh_shapes.h):
//   { "shape": "sphere", "radius": 0.35, "segments": 6, "rings": 4, "flat": true }
// Fields: shape (required: box, sphere, capsule, cylinder, plane, quad); box: size [x, y, z];
// sphere: radius, segments, rings; capsule: radius, height, segments, rings; cylinder:
// radius, height, segments; plane: size [x, z], subdivisions; quad: size [x, y]; any shape:
// flat (faceted normals, default false).

#include "engine/render/mesh.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sr {

class AssetLoader;

class MeshLibrary {
 public:
  explicit MeshLibrary(const AssetLoader& assets) : assets_(assets) {}
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // The mesh called `key`: a built-in shape, a recipe path ending in ".json" or a mesh added
  // by code. On failure returns null and sets `error` (a recipe's file, line, column and
  // field, or why the name is unknown).
  MeshRef get(std::string_view key, std::string* error);
  // Adds a mesh made by code under `name` (not a built-in name, not ending in ".json", not
  // taken: otherwise null and `error`). Sub-meshes default to one over all indices; indices
  // must be in range (asserted).
  MeshRef add(std::string name, Mesh mesh, std::string* error);

  int meshCount() const { return static_cast<int>(meshes_.size()); }
  static bool isBuiltInName(std::string_view name);

 private:
  MeshRef store(std::string name, Mesh mesh);
  MeshRef loadRecipe(const std::string& path, std::string* error);

  const AssetLoader& assets_;
  std::map<std::string, MeshRef, std::less<>> meshes_;
  std::uint32_t nextId_ = 1;
};

}  // namespace sr
