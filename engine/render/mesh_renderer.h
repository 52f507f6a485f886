#pragma once
// MeshRenderer: draws a mesh at its object's world placement with one material per sub-mesh.
// It is drawn while it is enabled and its object is active in the running world: it joins
// the render system's list when enabled and leaves it when disabled or destroyed, so hiding
// an object or switching the renderer off (a collected gem) takes it out of the next
// presentation. Template prototypes are never drawn.
//
// Scene fields:
//   {"type": "MeshRenderer", "mesh": "box", "material": "materials/wall_red.json"}
//   {"type": "MeshRenderer", "mesh": "capsule", "materials": ["materials/skin.json"]}
//   {"type": "MeshRenderer", "mesh": "plane", "material": "...", "alwaysDrawn": true}
//
// A frame leaves a renderer out while its mesh, as placed, lies wholly outside the main
// camera's view; "alwaysDrawn" keeps it in every frame all the same.
//
// Materials are shared (materials.h): editing sharedMaterial(0)->color recolours every
// renderer that uses it. ownMaterial() gives this renderer a copy of its own to edit (a score
// block that lights up alone); it still batches with the shared one while only its colour
// differs.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/batch_builder.h"
#include "engine/render/render_field_codecs.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sr {

class RenderSystem;

class MeshRenderer : public Component {
 public:
  static constexpr const char* TypeName = "MeshRenderer";
  static void reflect(TypeBuilder<MeshRenderer>& t) {
    // "material" and "materials" are two spellings of the one list.
    t.field("mesh", &MeshRenderer::mesh_)
        .field("material", &MeshRenderer::materials_)
        .field("materials", &MeshRenderer::materials_)
        .field("alwaysDrawn", &MeshRenderer::alwaysDrawn_);
  }

  MeshRenderer() = default;
  ~MeshRenderer() override;

  // ---- mesh
  const MeshRef& mesh() const { return mesh_; }
  void setMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    restage();
  }
  // The mesh's library name ("box", "meshes/gem.json"), or "" without one.
  std::string meshName() const { return mesh_ ? mesh_->name : std::string(); }

  // ---- materials: slot i draws sub-mesh i; slots beyond the mesh's sub-meshes draw nothing
  int materialCount() const { return static_cast<int>(materials_.items.size()); }
  const std::vector<MaterialRef>& materials() const { return materials_.items; }
  // What `slot` draws with: this renderer's own copy if it made one, else the shared
  // material. Empty for an empty or missing slot.
  const MaterialRef& material(int slot = 0) const;
  // The shared material behind `slot` (the origin of an own copy). Empty if none.
  const MaterialRef& sharedMaterial(int slot = 0) const;
  // Puts shared `material` in `slot`, growing the list with empty slots to reach it; an own
  // copy that was there is dropped.
  void setSharedMaterial(MaterialRef material, int slot = 0);
  // Replaces every slot (an enemy turned to stone); own copies are dropped.
  void setSharedMaterials(std::vector<MaterialRef> materials);
  // This renderer's own copy of `slot`'s material, made on the first call and kept: edits
  // change this renderer alone. Null for an empty or missing slot.
  Material* ownMaterial(int slot = 0);
  bool ownsMaterial(int slot = 0) const;

  // ---- out of view
  // Whether it is drawn even in frames whose view cannot show it (default false).
  bool alwaysDrawn() const { return alwaysDrawn_; }
  void setAlwaysDrawn(bool always) {
    alwaysDrawn_ = always;
    restage();
  }

  // ---- hooks
  void onEnable() override;
  void onDisable() override;
  void onAfterFieldsRead() override { restage(); }

 private:
  friend class RenderSystem;
  friend class BatchBuilder;

  // The batches are kept from frame to frame: whatever changes the mesh or a slot says so.
  void restage();

  MeshRef mesh_;
  MaterialList materials_;
  // The copies this renderer made. Held, not borrowed, so that an address is never reused
  // while listed (a scene override may replace the slots behind our back).
  std::vector<MaterialRef> ownCopies_;
  bool alwaysDrawn_ = false;

  // Place in the render system's list while drawn.
  RenderSystem* system_ = nullptr;
  std::size_t listIndex_ = 0;
  // Which draw batches its slots are in (the render system's batch builder keeps it).
  BatchBuilder::Placement batchPlacement_;
};

}  // namespace sr
