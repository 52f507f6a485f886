#pragma once
// Internals of the RenderSystem: turns the list of drawn renderers into a frame's draw
// batches. Opaque draws are kept grouped by (mesh, sub-mesh, batch material) from frame to
// frame: a renderer joins its groups when first drawn and moves only when its mesh, a
// material or a material's look changes, so a frame sorts nothing; it checks each renderer
// against the group it is in and writes each group's instance data in place, one batch a
// group, groups in the order of their key. Transparent draws are sorted back to front along
// the camera's forward axis every frame (the camera moves) and consecutive equal ones merged.
// Every array is a member reused from frame to frame, so once the scene stops growing a
// frame allocates nothing.

#include "engine/render/render_frame.h"

#include <cstdint>
#include <map>
#include <vector>

namespace sr {

class MeshRenderer;
class Object;

class BatchBuilder {
 public:
  struct Group;
  // Where one renderer's slots are drawn; held by the renderer, kept by the builder.
  struct SlotPlace {
    const Material* material = nullptr;  // the slot's own material when placed
    const Material* look = nullptr;      // its batch material then
    Group* group = nullptr;              // null: transparent, or nothing to draw
    std::uint32_t index = 0;             // in group->members
  };
  struct Placement {
    const Mesh* mesh = nullptr;
    bool placed = false;
    std::vector<SlotPlace> slots;
  };

  // Fills frame.batches, firstTransparentBatch, the instance arrays and stats from
  // `renderers` (each enabled on an active object; null entries skipped) as seen from `view`.
  void build(const std::vector<MeshRenderer*>& renderers, const RenderView& view, RenderFrame& frame);
  // Takes `renderer` out of its groups (it is no longer drawn).
  void forget(MeshRenderer& renderer);

  struct Member {
    MeshRenderer* renderer;
    std::uint32_t slot;
  };
  struct Group {
    const Mesh* mesh;
    std::uint32_t subMesh;
    const Material* look;
    std::vector<Member> members;
  };

 private:
  struct Draw {
    std::uint64_t key;        // mesh id, sub-mesh, batch material id (see drawKey)
    float depth;              // along the camera's forward axis
    std::uint32_t sequence;   // gather order: ties break the same way every run
    std::uint32_t subMesh;
    const Object* object;
    const Mesh* mesh;
    const Material* look;     // the batch material
    const Material* material; // the slot's own material, for the instance colour
  };

  // Whether `renderer` is drawn as its placement says; false when it must be placed again.
  static bool inPlace(const MeshRenderer& renderer);
  void place(MeshRenderer& renderer);
  void gatherTransparent(const MeshRenderer& renderer, const Vec3& eye, const Vec3& forward, std::uint32_t& sequence);
  void emitTransparent(RenderFrame& frame);

  std::map<std::uint64_t, Group> groups_;  // by key: the batches' order
  std::vector<Draw> transparent_;
};

}  // namespace sr
