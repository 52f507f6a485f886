/*
 * Uploads a mesh or texture the first time its id is asked for and hands back the same GL object
 * from then on, going by the id alone and not by the contents.
 */
#include "platform/gl/render/gpu_resources.h"

namespace sr {

const GpuMesh& GpuResources::mesh(const Mesh& mesh) {
  // A new id gets a null slot here, so one lookup serves both the test and the store.
  std::unique_ptr<GpuMesh>& slot = meshes_[mesh.id];
  if (!slot)
    slot = std::make_unique<GpuMesh>(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(),
                                     mesh.indices.size());
  return *slot;
}

const GpuTexture& GpuResources::texture(const Texture& texture) {
  std::unique_ptr<GpuTexture>& slot = textures_[texture.id];
  if (!slot)
    slot = std::make_unique<GpuTexture>(
        texture.width, texture.height, TextureFormat::Rgba8, texture.pixels().data(), TextureWrap::Repeat,
        texture.filter == TextureFilter::Nearest ? TextureMagnify::Blocky : TextureMagnify::Smooth);
  return *slot;
}

}  // namespace sr
