#pragma once
// Material: how a surface looks (colour, main texture, tiling, transparency, lighting). A
// material is a shared resource: every renderer that names it draws with it, so changing a
// shared material's colour or texture at run time changes all of them (the level's road,
// buildings and fog). A renderer that must look different alone asks for its own copy
// (MeshRenderer::ownMaterial). Materials are made and owned by the MaterialLibrary; game
// code holds MaterialRefs and edits the public fields in any stage; the render system reads
// them in the presentation stage.

#include "engine/math/vec.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sr {

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  Color color = Color::white();  // multiplies the texture; alpha counts when transparent
  TextureRef mainTexture;        // null: the colour alone
  Vec2 tiling{1, 1};             // texture repeats over the mesh's uv range
  bool transparent = false;      // alpha-blended and drawn after every opaque batch
  bool unlit = false;            // ignores the light and ambient (signs, glows, fog walls)

  // The file path ("materials/road.json") or the name given by code; an own copy is named
  // after its origin with " (own copy)".
  const std::string& name() const { return name_; }
  // Unique within the library; batches are sorted by it.
  std::uint32_t id() const { return id_; }
  // The shared material this is a renderer's own copy of, or null for a shared material.
  const MaterialRef& origin() const { return origin_; }

  // Whether the two draw alike except for their colour (texture, tiling and flags equal).
  bool drawsLike(const Material& other) const {
    return mainTexture == other.mainTexture && tiling == other.tiling &&
           transparent == other.transparent && unlit == other.unlit;
  }
  // The material whose look a batch uses: an own copy that differs from its origin only in
  // colour draws in its origin's batch, its colour going per instance, so recolouring score
  // blocks one by one does not cost a draw call each.
  const Material& batchMaterial() const {
    return origin_ && drawsLike(*origin_) ? *origin_ : *this;
  }

 private:
  friend class MaterialLibrary;
  Material(std::string name, std::uint32_t id) : name_(std::move(name)), id_(id) {}

  std::string name_;
  std::uint32_t id_;
  MaterialRef origin_;
};

}  // namespace sr
