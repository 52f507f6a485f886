#pragma once
// The GL copies of the engine's meshes and textures, keyed by their library ids. Meshes and
// textures never change once in their libraries, so each is uploaded the first time a frame
// draws it and reused from then on; nothing is uploaded in a steady frame. Ids are unique
// within one engine's libraries only, so each engine's backend (GlRenderBackend) owns its
// own; it lives while the GL context does.

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "platform/gl/objects/gpu_mesh.h"
#include "platform/gl/objects/gpu_texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sr {

class GpuResources {
 public:
  // The GL copy of `mesh` (uploaded now if this is its first use).
  const GpuMesh& mesh(const Mesh& mesh);
  // The GL copy of `texture` (uploaded now if this is its first use); repeats, as material
  // tiling needs.
  const GpuTexture& texture(const Texture& texture);

  int meshCount() const { return static_cast<int>(meshes_.size()); }
  int textureCount() const { return static_cast<int>(textures_.size()); }

 private:
  // Boxed, so references stay valid while the maps grow.
  std::unordered_map<std::uint32_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint32_t, std::unique_ptr<GpuTexture>> textures_;
};

}  // namespace sr
