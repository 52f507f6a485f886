#include "engine/render/batch_builder.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cassert>

namespace sr {

namespace {

// 24 bits of mesh id, 8 of sub-mesh, 32 of material id: one integer compare per sort step.
constexpr int subMeshBits = 8;
[[maybe_unused]] constexpr std::uint64_t maxMeshId = (1u << 24) - 1;  // read by an assert only

std::uint64_t drawKey(std::uint32_t meshId, std::uint32_t subMesh, std::uint32_t materialId) {
  assert(meshId <= maxMeshId && subMesh < (1u << subMeshBits));
  return (static_cast<std::uint64_t>(meshId) << (32 + subMeshBits)) |
         (static_cast<std::uint64_t>(subMesh) << 32) | materialId;
}

}  // namespace

void BatchBuilder::build(const std::vector<MeshRenderer*>& renderers, const RenderView& view, RenderFrame& frame) {
  opaque_.clear();
  transparent_.clear();
  frame.batches.clear();
  frame.instanceTransforms.clear();
  frame.instanceColors.clear();
  frame.stats = {};

  const Vec3 eye = view.camera.position;
  const Vec3 forward = view.camera.rotation.forward();
  std::uint32_t sequence = 0;
  for (const MeshRenderer* r : renderers) {
    const Mesh* mesh = r->mesh().get();
    if (!mesh) continue;
    const Object& object = r->object();
    const std::size_t slots = std::min(r->materials().size(), mesh->subMeshes.size());
    for (std::size_t slot = 0; slot < slots; ++slot) {
      const Material* material = r->materials()[slot].get();
      if (!material) continue;
      const Material& look = material->batchMaterial();
      Draw d{drawKey(mesh->id, static_cast<std::uint32_t>(slot), look.id()), 0, sequence++,
             static_cast<std::uint32_t>(slot), &object, mesh, &look, material};
      if (look.transparent) {
        d.depth = dot(object.position() - eye, forward);
        transparent_.push_back(d);
      } else {
        opaque_.push_back(d);
      }
    }
  }

  std::sort(opaque_.begin(), opaque_.end(), [](const Draw& a, const Draw& b) {
    return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
  });
  // Farthest first; equal depths keep the opaque order so the result never depends on
  // the sort's own tie-breaking.
  std::sort(transparent_.begin(), transparent_.end(), [](const Draw& a, const Draw& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
  });

  emit(opaque_, frame);
  frame.firstTransparentBatch = frame.batches.size();
  emit(transparent_, frame);
  frame.stats.batchCount = static_cast<int>(frame.batches.size());
  frame.stats.instanceCount = static_cast<int>(frame.instanceTransforms.size());
}

void BatchBuilder::emit(const std::vector<Draw>& draws, RenderFrame& frame) {
  const std::size_t firstBatch = frame.batches.size();
  std::uint64_t runKey = 0;
  for (const Draw& d : draws) {
    if (frame.batches.size() == firstBatch || d.key != runKey) {
      runKey = d.key;
      frame.batches.push_back({d.mesh, d.subMesh, d.look, static_cast<std::uint32_t>(frame.instanceTransforms.size()), 0});
    }
    ++frame.batches.back().instanceCount;
    frame.instanceTransforms.push_back(Mat4::trs(d.object->position(), d.object->rotation(), d.object->lossyScale()));
    frame.instanceColors.push_back(d.material->color);
  }
  for (std::size_t i = firstBatch; i < frame.batches.size(); ++i) {
    const DrawBatch& b = frame.batches[i];
    frame.stats.triangleCount += static_cast<std::int64_t>(b.mesh->subMeshes[b.subMesh].indexCount / 3) * b.instanceCount;
  }
}

}  // namespace sr
