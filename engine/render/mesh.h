#pragma once
// Mesh: triangle data on the CPU, built once (from a procedural shape or a mesh recipe) and
// shared by every renderer that draws it. Immutable once it is in the MeshLibrary, so a
// backend uploads it the first time it meets its id and keeps the upload.
//
// Conventions every shape and backend follows:
// - Units are metres; our world has x right, y up, z forward.
// - Front faces are counter-clockwise on screen. In world terms that is
//   dot(cross(b - a, c - a), outward normal) < 0, because the world is left-handed.
// - uv (0, 0) is the texture's first pixel row (see Texture); u runs along +x (or around a
//   round shape), v along +y (or +z for a plane).
// - Sub-mesh i is drawn with material slot i of its renderer.

#include "engine/math/vec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sr {

// 32 bytes, interleaved, so a backend uploads one buffer per mesh.
struct Vertex {
  Vec3 position;
  Vec3 normal;  // unit length
  Vec2 uv;
};
static_assert(sizeof(Vertex) == 32, "vertex layout is part of the backend contract");

// A range of the index list drawn with one material.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct Mesh {
  std::string name;       // "box", or the recipe path "meshes/gem.json"
  std::uint32_t id = 0;   // given by the MeshLibrary; 0 until then
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<SubMesh> subMeshes;      // at least one once in the library
  Vec3 boundsMin, boundsMax;           // of all vertex positions, set by the library

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace sr
