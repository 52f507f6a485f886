#pragma once
// Internals of the RenderSystem: turns the drawn renderers into a frame's draw batches.
// Opaque draws are kept grouped by (mesh, sub-mesh, batch material) from frame to frame: a
// renderer is placed in its groups when it starts being drawn and again only when it says
// its mesh or materials changed (restage) or a material's look no longer fits its group, so
// a frame sorts nothing and reads no renderer. Each group keeps, in member order, what a
// frame reads (each member's object and material) and the world placement it last saw with
// the world box of the mesh so placed (ViewVolume), four members' boxes side by side. A box
// is remade when its object turned or scaled; a move alone adds to its centre. The frame
// walks these dense arrays four members at a time, fetching the objects ahead of use, and
// leaves out every member whose box the view cannot show; four members are tested again only
// when one of them or the view moved. The members it draws go into the frame's instance
// arrays one run a group, in the order of their key, so the arrays hold exactly what the
// backend draws. Those arrays stay from frame to frame: an instance matrix is rewritten
// only when its object moved (only its last column, when the object did not turn or scale)
// or its place in the run holds another member than last frame's (what came into or left
// the view before it in the group, or a group before it that grew or shrank). Transparent draws are kept in a list of their own, left out when
// unseen the same way, and the rest sorted back to front along the camera's forward axis
// every frame (the camera moves), consecutive equal ones merged. Every array is a member
// reused from frame to frame, so once the scene stops growing a frame allocates nothing.

#include "engine/render/render_frame.h"
#include "engine/render/view_volume.h"

#include <cstdint>
#include <map>
#include <vector>

namespace sr {

class MeshRenderer;
class Object;

class BatchBuilder {
 public:
  struct Group;
  // Where one renderer's slot is drawn; held by the renderer, kept by the builder.
  struct SlotPlace {
    const Material* material = nullptr;  // the slot's own material when placed
    Group* group = nullptr;              // its opaque group, if it is in one
    bool transparent = false;            // in the transparent list instead
    std::uint32_t index = 0;             // in the group's arrays or the transparent list
  };
  struct Placement {
    bool placed = false;
    bool queued = false;          // waiting to be placed at the next build
    std::uint32_t queueIndex = 0;
    std::vector<SlotPlace> slots;
  };

  // `renderer` starts being drawn, or its mesh or materials changed: it is placed (again) at
  // the next build.
  void restage(MeshRenderer& renderer);
  // Takes `renderer` out of its groups (it is no longer drawn).
  void forget(MeshRenderer& renderer);
  // Fills frame.batches, firstTransparentBatch, the instance arrays and stats with what
  // `view` can show. The opaque part of the instance arrays is kept from the previous build
  // into the same frame where it still holds the same draws; a different frame is written
  // whole.
  void build(const RenderView& view, RenderFrame& frame);

  struct Member {
    MeshRenderer* renderer;
    std::uint32_t slot;
    bool alwaysDrawn;  // kept in every view (the renderer asks, or its mesh has no bounds)
  };
  // The world placement a member was last seen at, and where the centre of its mesh's world
  // box lies from it (see PlacedShape): 52 bytes. The box itself is kept in the group's
  // boxes of four.
  struct Placed {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 offset;
  };
  struct Group {
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const Material* look = nullptr;
    std::uint32_t firstInstance = 0;      // of its run in the last frame's instance arrays
    bool membershipChanged = true;        // boxes remade, its run written whole at the next build
    // Parallel arrays, indexed by SlotPlace::index.
    std::vector<Member> members;
    std::vector<const Object*> objects;
    std::vector<const Material*> materials;  // the slots' own materials, for colour and look
    std::vector<Placed> placed;
    // Member i's world box is lane i % 4 of boxes[i / 4]; shown[i / 4] is what the last test
    // of those four said (ViewVolume::mayShowFour). Both only grow, so a frame writes in place.
    std::vector<FourBoxes> boxes;
    std::vector<std::uint8_t> shown;
    // The members drawn in the last frame, in the order of their run: the first drawnCount
    // (the vector only grows, so a frame writes it in place).
    std::vector<std::uint32_t> drawn;
    std::uint32_t drawnCount = 0;
  };

 private:
  struct TransparentMember {
    Member member;
    std::uint64_t key;        // mesh id, sub-mesh, batch material id (see drawKey)
    std::uint32_t sequence;   // when placed: ties break the same way every run
    const Object* object;
    const Mesh* mesh;
    const Material* look;
    const Material* material;
  };
  struct Draw {
    float depth;              // along the camera's forward axis
    std::uint32_t member;     // in transparentMembers_
  };

  void place(MeshRenderer& renderer);
  void unqueue(MeshRenderer& renderer);
  void placeQueued();
  // Writes the opaque batches and instance data; false (nothing half-written that a second
  // call does not mend) when a member's material no longer draws in its group: those members
  // are queued to be placed again.
  bool writeOpaque(const ViewVolume& volume, RenderFrame& frame);
  void writeTransparent(const RenderView& view, const ViewVolume& volume, RenderFrame& frame);

  std::map<std::uint64_t, Group> groups_;  // by key: the batches' order
  std::vector<MeshRenderer*> queue_;
  std::vector<TransparentMember> transparentMembers_;
  std::vector<Draw> transparent_;
  std::vector<Mat4> transparentPlacements_;  // by transparent member, for the seen ones
  std::uint32_t nextSequence_ = 0;
  bool layoutChanged_ = true;              // a group's membership changed since the last write
  ViewVolume lastVolume_;                  // the last build's: a test it repeats is skipped
  bool volumeChanged_ = true;              // this build's volume is not the last build's
  Mat4 turnedPlacements_[4];               // of the four members in hand that turned or scaled
  const RenderFrame* writtenFrame_ = nullptr;
};

}  // namespace sr
