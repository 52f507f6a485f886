#pragma once
// Internals of the RenderSystem: turns the list of drawn renderers into a frame's draw
// batches. Opaque draws are sorted by (mesh, sub-mesh, batch material) and each run becomes
// one instanced batch; transparent draws are sorted back to front along the camera's
// forward axis and consecutive equal ones merged. Every array is a member reused from frame
// to frame, so once the scene stops growing a frame allocates nothing.

#include "engine/render/render_frame.h"

#include <cstdint>
#include <vector>

namespace sr {

class MeshRenderer;
class Object;

class BatchBuilder {
 public:
  // Fills frame.batches, firstTransparentBatch, the instance arrays and stats from
  // `renderers` (each enabled on an active object) as seen from `view`.
  void build(const std::vector<MeshRenderer*>& renderers, const RenderView& view, RenderFrame& frame);

 private:
  struct Draw {
    std::uint64_t key;        // mesh id, sub-mesh, batch material id (see drawKey)
    float depth;              // along the camera's forward axis; transparent draws only
    std::uint32_t sequence;   // gather order: ties break the same way every run
    std::uint32_t subMesh;
    const Object* object;
    const Mesh* mesh;
    const Material* look;     // the batch material
    const Material* material; // the slot's own material, for the instance colour
  };

  void emit(const std::vector<Draw>& draws, RenderFrame& frame);

  std::vector<Draw> opaque_;
  std::vector<Draw> transparent_;
};

}  // namespace sr
