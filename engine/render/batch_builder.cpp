#include "engine/render/batch_builder.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cassert>

namespace sr {

namespace {

// 24 bits of mesh id, 8 of sub-mesh, 32 of material id: one integer per group.
constexpr int subMeshBits = 8;
[[maybe_unused]] constexpr std::uint64_t maxMeshId = (1u << 24) - 1;  // read by an assert only

std::uint64_t drawKey(std::uint32_t meshId, std::uint32_t subMesh, std::uint32_t materialId) {
  assert(meshId <= maxMeshId && subMesh < (1u << subMeshBits));
  return (static_cast<std::uint64_t>(meshId) << (32 + subMeshBits)) |
         (static_cast<std::uint64_t>(subMesh) << 32) | materialId;
}

std::size_t drawnSlots(const MeshRenderer& r) {
  const Mesh* mesh = r.mesh().get();
  return mesh ? std::min(r.materials().size(), mesh->subMeshes.size()) : 0;
}

}  // namespace

bool BatchBuilder::inPlace(const MeshRenderer& r) {
  const Placement& p = r.batchPlacement_;
  const std::size_t slots = drawnSlots(r);
  if (!p.placed || p.mesh != r.mesh().get() || p.slots.size() != slots) return false;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const SlotPlace& s = p.slots[slot];
    const Material* material = r.materials()[slot].get();
    if (material != s.material) return false;
    if (!material) continue;
    const Material& look = material->batchMaterial();
    if (&look != s.look || look.transparent != (s.group == nullptr)) return false;
  }
  return true;
}

void BatchBuilder::forget(MeshRenderer& r) {
  Placement& p = r.batchPlacement_;
  for (SlotPlace& s : p.slots) {
    if (!s.group) continue;
    // The group's last member takes the leaver's place.
    std::vector<Member>& members = s.group->members;
    const Member last = members.back();
    members[s.index] = last;
    last.renderer->batchPlacement_.slots[last.slot].index = s.index;
    members.pop_back();
  }
  p = Placement{};
}

void BatchBuilder::place(MeshRenderer& r) {
  forget(r);
  Placement& p = r.batchPlacement_;
  p.placed = true;
  p.mesh = r.mesh().get();
  p.slots.resize(drawnSlots(r));
  for (std::size_t slot = 0; slot < p.slots.size(); ++slot) {
    SlotPlace& s = p.slots[slot];
    s.material = r.materials()[slot].get();
    if (!s.material) continue;
    const Material& look = s.material->batchMaterial();
    s.look = &look;
    if (look.transparent) continue;
    const auto subMesh = static_cast<std::uint32_t>(slot);
    auto it = groups_.find(drawKey(p.mesh->id, subMesh, look.id()));
    if (it == groups_.end())
      it = groups_.emplace(drawKey(p.mesh->id, subMesh, look.id()), Group{p.mesh, subMesh, &look, {}}).first;
    s.group = &it->second;
    s.index = static_cast<std::uint32_t>(s.group->members.size());
    s.group->members.push_back({&r, subMesh});
  }
}

void BatchBuilder::gatherTransparent(const MeshRenderer& r, const Vec3& eye, const Vec3& forward,
                                     std::uint32_t& sequence) {
  const Placement& p = r.batchPlacement_;
  for (std::size_t slot = 0; slot < p.slots.size(); ++slot) {
    const SlotPlace& s = p.slots[slot];
    if (s.group || !s.material) continue;
    const Object& object = r.object();
    const auto subMesh = static_cast<std::uint32_t>(slot);
    transparent_.push_back({drawKey(p.mesh->id, subMesh, s.look->id()), dot(object.position() - eye, forward),
                            sequence++, subMesh, &object, p.mesh, s.look, s.material});
  }
}

void BatchBuilder::build(const std::vector<MeshRenderer*>& renderers, const RenderView& view, RenderFrame& frame) {
  transparent_.clear();
  frame.batches.clear();
  frame.stats = {};

  // Renderers whose mesh or materials changed move to their new groups; the rest stay.
  const Vec3 eye = view.camera.position;
  const Vec3 forward = view.camera.rotation.forward();
  std::uint32_t sequence = 0;
  for (MeshRenderer* r : renderers) {
    if (!r) continue;
    if (!inPlace(*r)) place(*r);
    gatherTransparent(*r, eye, forward, sequence);
  }

  // Each non-empty group is one batch, its instances written in place.
  std::size_t opaqueCount = 0;
  for (const auto& [key, group] : groups_) opaqueCount += group.members.size();
  frame.instanceTransforms.resize(opaqueCount);
  frame.instanceColors.resize(opaqueCount);
  std::uint32_t next = 0;
  for (const auto& [key, group] : groups_) {
    if (group.members.empty()) continue;
    const auto count = static_cast<std::uint32_t>(group.members.size());
    frame.batches.push_back({group.mesh, group.subMesh, group.look, next, count});
    frame.stats.triangleCount += static_cast<std::int64_t>(group.mesh->subMeshes[group.subMesh].indexCount / 3) * count;
    Mat4* transforms = frame.instanceTransforms.data() + next;
    Color* colors = frame.instanceColors.data() + next;
    for (std::uint32_t i = 0; i < count; ++i) {
      const Member& m = group.members[i];
      const Object& o = m.renderer->object();
      transforms[i] = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
      colors[i] = m.renderer->batchPlacement_.slots[m.slot].material->color;
    }
    next += count;
  }
  frame.firstTransparentBatch = frame.batches.size();
  emitTransparent(frame);
  frame.stats.batchCount = static_cast<int>(frame.batches.size());
  frame.stats.instanceCount = static_cast<int>(frame.instanceTransforms.size());
}

void BatchBuilder::emitTransparent(RenderFrame& frame) {
  // Farthest first; equal depths keep the opaque order so the result never depends on
  // the sort's own tie-breaking.
  std::sort(transparent_.begin(), transparent_.end(), [](const Draw& a, const Draw& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
  });
  const std::size_t firstBatch = frame.batches.size();
  std::uint64_t runKey = 0;
  for (const Draw& d : transparent_) {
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
