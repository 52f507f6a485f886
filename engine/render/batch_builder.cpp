#include "engine/render/batch_builder.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace sr {

namespace {

// 24 bits of mesh id, 8 of sub-mesh, 32 of material id: one integer per group.
constexpr int subMeshBits = 8;
[[maybe_unused]] constexpr std::uint64_t maxMeshId = (1u << 24) - 1;  // read by an assert only

// How many members ahead a group walk asks for the objects and materials it will read: far
// enough to cover a trip to memory at the walk's pace, near enough to stay in the cache.
constexpr std::size_t fetchAhead = 8;

std::uint64_t drawKey(std::uint32_t meshId, std::uint32_t subMesh, std::uint32_t materialId) {
  assert(meshId <= maxMeshId && subMesh < (1u << subMeshBits));
  return (static_cast<std::uint64_t>(meshId) << (32 + subMeshBits)) |
         (static_cast<std::uint64_t>(subMesh) << 32) | materialId;
}

// Drawn in every view: the renderer asks so, or its mesh was not made by a library, which
// alone sets a mesh's bounds.
bool alwaysDrawn(const MeshRenderer& r, const Mesh& mesh) { return r.alwaysDrawn() || mesh.id == 0; }

std::size_t drawnSlots(const MeshRenderer& r) {
  const Mesh* mesh = r.mesh().get();
  return mesh ? std::min(r.materials().size(), mesh->subMeshes.size()) : 0;
}

// Asks for the cache lines a walk reads of an object (its transform and cache fill its first
// two) and of a material (its colour and look, and the origin it is compared with).
void fetch(const void* p) {
  const char* bytes = static_cast<const char*>(p);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
}

// Whether the object still turns and scales its mesh as it did: then its box keeps its shape
// and its instance matrix all but its last column.
bool sameTurn(const BatchBuilder::Placed& a, Quat rotation, Vec3 scale) {
  return a.scale == scale && a.rotation.x == rotation.x && a.rotation.y == rotation.y && a.rotation.z == rotation.z &&
         a.rotation.w == rotation.w;
}

void setTranslation(Mat4& m, Vec3 t) {
  m.m[12] = t.x;
  m.m[13] = t.y;
  m.m[14] = t.z;
}

}  // namespace

void BatchBuilder::restage(MeshRenderer& r) {
  Placement& p = r.batchPlacement_;
  if (p.queued) return;
  p.queued = true;
  p.queueIndex = static_cast<std::uint32_t>(queue_.size());
  queue_.push_back(&r);
}

void BatchBuilder::unqueue(MeshRenderer& r) {
  Placement& p = r.batchPlacement_;
  if (!p.queued) return;
  MeshRenderer* last = queue_.back();
  queue_[p.queueIndex] = last;
  last->batchPlacement_.queueIndex = p.queueIndex;
  queue_.pop_back();
  p.queued = false;
}

void BatchBuilder::forget(MeshRenderer& r) {
  unqueue(r);
  Placement& p = r.batchPlacement_;
  for (SlotPlace& s : p.slots) {
    // The last member takes the leaver's place in every array.
    if (Group* g = s.group) {
      const std::uint32_t i = s.index;
      const Member last = g->members.back();
      g->members[i] = last;
      g->objects[i] = g->objects.back();
      g->materials[i] = g->materials.back();
      g->placed[i] = g->placed.back();
      last.renderer->batchPlacement_.slots[last.slot].index = i;
      g->members.pop_back();
      g->objects.pop_back();
      g->materials.pop_back();
      g->placed.pop_back();
      g->membershipChanged = true;
      layoutChanged_ = true;
    } else if (s.transparent) {
      const TransparentMember last = transparentMembers_.back();
      transparentMembers_[s.index] = last;
      last.member.renderer->batchPlacement_.slots[last.member.slot].index = s.index;
      transparentMembers_.pop_back();
    }
  }
  p.slots.clear();
  p.placed = false;
}

void BatchBuilder::place(MeshRenderer& r) {
  forget(r);
  Placement& p = r.batchPlacement_;
  p.placed = true;
  const Mesh* mesh = r.mesh().get();
  p.slots.resize(drawnSlots(r));
  const bool always = mesh && alwaysDrawn(r, *mesh);
  for (std::size_t slot = 0; slot < p.slots.size(); ++slot) {
    SlotPlace& s = p.slots[slot];
    s = SlotPlace{};
    s.material = r.materials()[slot].get();
    if (!s.material) continue;
    const Material& look = s.material->batchMaterial();
    const auto subMesh = static_cast<std::uint32_t>(slot);
    const std::uint64_t key = drawKey(mesh->id, subMesh, look.id());
    if (look.transparent) {
      s.transparent = true;
      s.index = static_cast<std::uint32_t>(transparentMembers_.size());
      transparentMembers_.push_back(
          {{&r, subMesh, always}, key, nextSequence_++, &r.object(), mesh, &look, s.material});
      continue;
    }
    auto it = groups_.find(key);
    if (it == groups_.end()) {
      Group fresh;
      fresh.mesh = mesh;
      fresh.subMesh = subMesh;
      fresh.look = &look;
      it = groups_.emplace(key, std::move(fresh)).first;
    }
    Group& g = it->second;
    s.group = &g;
    s.index = static_cast<std::uint32_t>(g.members.size());
    g.members.push_back({&r, subMesh, always});
    g.objects.push_back(&r.object());
    g.materials.push_back(s.material);
    g.placed.push_back({});
    g.membershipChanged = true;
    layoutChanged_ = true;
  }
}

void BatchBuilder::placeQueued() {
  // Placing queues nothing, so the queue is walked as it stands.
  for (MeshRenderer* r : queue_) {
    r->batchPlacement_.queued = false;
    place(*r);
  }
  queue_.clear();
}

void BatchBuilder::build(const RenderView& view, RenderFrame& frame) {
  frame.stats = {};
  const ViewVolume volume = ViewVolume::of(view);
  volumeChanged_ = !volume.sameAs(lastVolume_);
  lastVolume_ = volume;
  // A member whose material changed its look since the last frame is placed again before
  // anything is drawn; placing uses the looks as they are now, so the second round fits.
  for (;;) {
    placeQueued();
    for (const TransparentMember& m : transparentMembers_) {
      const Material& look = m.material->batchMaterial();
      if (&look != m.look || !look.transparent) restage(*m.member.renderer);
    }
    if (!queue_.empty()) continue;
    frame.batches.clear();
    frame.stats.triangleCount = 0;
    frame.stats.culledInstanceCount = 0;
    if (writeOpaque(volume, frame)) break;
  }
  frame.firstTransparentBatch = frame.batches.size();
  writeTransparent(view, volume, frame);
  frame.stats.batchCount = static_cast<int>(frame.batches.size());
  frame.stats.instanceCount = static_cast<int>(frame.instanceTransforms.size());
}

bool BatchBuilder::writeOpaque(const ViewVolume& volume, RenderFrame& frame) {
  const bool otherFrame = writtenFrame_ != &frame;
  if (layoutChanged_) {
    // An emptied group goes (no slot points at it): the materials of levels left behind
    // leave no groups for every later frame to pass over.
    for (auto it = groups_.begin(); it != groups_.end();) it = it->second.members.empty() ? groups_.erase(it) : std::next(it);
    layoutChanged_ = false;
  }

  // The arrays hold last frame's instances: its opaque runs, then its transparent ones. The
  // runs are written again from the start; a place that still holds the same member at the
  // same place of the same run is skipped when the member did not move, and has only its
  // last column written when it moved without turning or scaling (so never one of last
  // frame's transparent instances, which follow every run of last frame).
  std::vector<Mat4>& transforms = frame.instanceTransforms;
  std::vector<Color>& colors = frame.instanceColors;
  std::size_t heldCount = transforms.size();  // places holding last frame's instances
  std::uint32_t next = 0;
  bool fits = true;
  for (auto& [key, g] : groups_) {
    const auto count = static_cast<std::uint32_t>(g.members.size());
    const std::uint32_t first = next;
    const bool refresh = otherFrame || g.membershipChanged;           // members without a box yet
    const bool rewrite = refresh || first != g.firstInstance;         // no place holds last frame's
    const std::uint32_t keptCount = rewrite ? 0 : g.drawnCount;       // places of last frame's run
    if (g.drawn.size() < count) g.drawn.resize(count);                // only as the group grows
    std::uint32_t* drawn = g.drawn.data();
    const bool lookIsOpaque = !g.look->transparent;
    const Vec3 boundsMin = g.mesh->boundsMin, boundsMax = g.mesh->boundsMax;
    const std::uint32_t blockCount = (count + 3) / 4;
    if (g.boxes.size() < blockCount) {  // only as the group grows
      g.boxes.resize(blockCount);
      g.shown.resize(blockCount);
    }
    // The arrays as plain pointers: what the walk writes cannot move them, and the compiler
    // need not read them again after every write.
    const Object* const* objects = g.objects.data();
    const Material* const* materials = g.materials.data();
    const Member* members = g.members.data();
    Placed* placed = g.placed.data();
    FourBoxes* boxes = g.boxes.data();
    std::uint8_t* shownByBlock = g.shown.data();
    Mat4* transformAt = transforms.data();
    Color* colorAt = colors.data();
    std::uint32_t drawnCount = 0, culledCount = 0;
    for (std::uint32_t block = 0; block < blockCount; ++block) {
      const std::uint32_t begin = block * 4, lanes = std::min(count - begin, 4u);
      FourBoxes& four = boxes[block];
      // Bit by lane: the member moved (its box's centre is new), and of those, it turned or
      // scaled (its box was remade from the matrix in turnedPlacements_).
      unsigned movedLanes = 0, turnedLanes = 0;
      for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        const std::uint32_t i = begin + lane;
        if (i + fetchAhead < count) {
          fetch(objects[i + fetchAhead]);
          fetch(materials[i + fetchAhead]);
        }
        const Object& o = *objects[i];
        const Vec3 position = o.position();
        const Quat rotation = o.rotation();
        const Vec3 scale = o.lossyScale();
        Placed& seen = placed[i];
        if (refresh || !sameTurn(seen, rotation, scale)) {
          seen.rotation = rotation;
          seen.scale = scale;
          Mat4& placement = turnedPlacements_[lane];
          placement = Mat4::trs(position, rotation, scale);
          const PlacedShape shape = members[i].alwaysDrawn ? unboundedShape() : placeShape(placement, boundsMin, boundsMax);
          seen.offset = shape.offset;
          four.setHalfSize(static_cast<int>(lane), shape.halfSize);
          turnedLanes |= 1u << lane;
        } else if (seen.position == position) {
          continue;
        }
        seen.position = position;
        // As placeBox sums it, so the box is the one a fresh placement would make.
        four.setCentre(static_cast<int>(lane), seen.offset + position);
        movedLanes |= 1u << lane;
      }
      // Neither these four nor the view moved: the last test's answer stands.
      if (movedLanes != 0 || volumeChanged_) shownByBlock[block] = static_cast<std::uint8_t>(volume.mayShowFour(four));
      const unsigned shown = shownByBlock[block];

      for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        const std::uint32_t i = begin + lane;
        const unsigned bit = 1u << lane;
        if (!(shown & bit)) {
          ++culledCount;
          continue;
        }
        // Only what is drawn has its material read: a look that changed is caught when the
        // member is next in view, before it is drawn.
        const Material& material = *materials[i];
        if (&material.batchMaterial() != g.look || !lookIsOpaque) {
          restage(*members[i].renderer);
          fits = false;
          continue;
        }
        const Placed& seen = placed[i];
        const std::uint32_t at = first + drawnCount;
        // Its place holds its own matrix from last frame.
        const bool samePlace = drawnCount < keptCount && drawn[drawnCount] == i;
        drawn[drawnCount++] = i;
        if (at >= heldCount) {
          transforms.emplace_back();
          colors.emplace_back();
          transformAt = transforms.data();
          colorAt = colors.data();
          ++heldCount;
        }
        Mat4& transform = transformAt[at];
        if (turnedLanes & bit)
          transform = turnedPlacements_[lane];
        else if (!samePlace)
          transform = Mat4::trs(seen.position, seen.rotation, seen.scale);
        else if (movedLanes & bit)
          setTranslation(transform, seen.position);
        colorAt[at] = material.color;
      }
    }
    frame.stats.culledInstanceCount += static_cast<int>(culledCount);
    g.drawnCount = drawnCount;
    g.firstInstance = first;
    next += drawnCount;
    if (drawnCount > 0) {
      frame.batches.push_back({g.mesh, g.subMesh, g.look, first, drawnCount});
      frame.stats.triangleCount += static_cast<std::int64_t>(g.mesh->subMeshes[g.subMesh].indexCount / 3) * drawnCount;
    }
    if (fits) g.membershipChanged = false;
  }
  transforms.resize(next);
  colors.resize(next);
  // After a round that placed members again, the next round writes every run whole.
  writtenFrame_ = fits ? &frame : nullptr;
  return fits;
}

void BatchBuilder::writeTransparent(const RenderView& view, const ViewVolume& volume, RenderFrame& frame) {
  const Vec3 eye = view.camera.position;
  const Vec3 forward = view.camera.rotation.forward();
  transparent_.clear();
  transparentPlacements_.resize(transparentMembers_.size());
  for (std::size_t i = 0; i < transparentMembers_.size(); ++i) {
    const TransparentMember& m = transparentMembers_[i];
    const Object& o = *m.object;
    const Mat4 placement = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
    const WorldBox box = m.member.alwaysDrawn ? unboundedBox() : placeBox(placement, m.mesh->boundsMin, m.mesh->boundsMax);
    if (!volume.mayShow(box)) {
      ++frame.stats.culledInstanceCount;
      continue;
    }
    transparentPlacements_[i] = placement;
    transparent_.push_back({dot(o.position() - eye, forward), static_cast<std::uint32_t>(i)});
  }

  // Farthest first; equal depths keep the opaque order so the result never depends on
  // the sort's own tie-breaking.
  std::sort(transparent_.begin(), transparent_.end(), [this](const Draw& a, const Draw& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    const TransparentMember& ma = transparentMembers_[a.member];
    const TransparentMember& mb = transparentMembers_[b.member];
    return ma.key != mb.key ? ma.key < mb.key : ma.sequence < mb.sequence;
  });
  const std::size_t firstBatch = frame.batches.size();
  std::uint64_t runKey = 0;
  for (const Draw& d : transparent_) {
    const TransparentMember& m = transparentMembers_[d.member];
    if (frame.batches.size() == firstBatch || m.key != runKey) {
      runKey = m.key;
      frame.batches.push_back({m.mesh, m.member.slot, m.look, static_cast<std::uint32_t>(frame.instanceTransforms.size()), 0});
    }
    ++frame.batches.back().instanceCount;
    frame.instanceTransforms.push_back(transparentPlacements_[d.member]);
    frame.instanceColors.push_back(m.material->color);
  }
  for (std::size_t i = firstBatch; i < frame.batches.size(); ++i) {
    const DrawBatch& b = frame.batches[i];
    frame.stats.triangleCount += static_cast<std::int64_t>(b.mesh->subMeshes[b.subMesh].indexCount / 3) * b.instanceCount;
  }
}

}  // namespace sr
