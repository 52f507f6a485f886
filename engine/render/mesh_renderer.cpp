/*
 * Keeps a renderer's material slots, its own copies and its entry in the render system in step.
 * Enabling joins the system and disabling leaves it. Each slot change here ends in restage(),
 * which does nothing while system_ is null. A slot counts as owned when its material is also
 * listed in ownCopies_.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/runtime/engine.h"
#include "engine/render/render_system.h"

#include <algorithm>

namespace sr {

namespace {
const MaterialRef noMaterial;
}  // namespace

MeshRenderer::~MeshRenderer() {
  // The engine tears its world down without hooks; leave the list all the same.
  if (system_) system_->removeRenderer(*this);
}

const MaterialRef& MeshRenderer::material(int slot) const {
  if (slot < 0 || slot >= materialCount()) return noMaterial;
  return materials_.items[static_cast<std::size_t>(slot)];
}

const MaterialRef& MeshRenderer::sharedMaterial(int slot) const {
  const MaterialRef& m = material(slot);
  return m && ownsMaterial(slot) ? m->origin() : m;
}

bool MeshRenderer::ownsMaterial(int slot) const {
  const MaterialRef& m = material(slot);
  return m && std::find(ownCopies_.begin(), ownCopies_.end(), m) != ownCopies_.end();
}

void MeshRenderer::setSharedMaterial(MaterialRef material, int slot) {
  if (slot < 0) return;
  // Slot 2 on an empty list grows it to 3, with slots 0 and 1 left empty.
  if (slot >= materialCount()) materials_.items.resize(static_cast<std::size_t>(slot) + 1);
  MaterialRef& target = materials_.items[static_cast<std::size_t>(slot)];
  // Runs before the assignment, while target still holds the old material to search for; a shared
  // one is not listed, so nothing goes.
  ownCopies_.erase(std::remove(ownCopies_.begin(), ownCopies_.end(), target), ownCopies_.end());
  target = std::move(material);
  restage();
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialRef> materials) {
  materials_.items = std::move(materials);
  ownCopies_.clear();
  restage();
}

Material* MeshRenderer::ownMaterial(int slot) {
  const MaterialRef& current = material(slot);
  if (!current) return nullptr;
  if (ownsMaterial(slot)) return current.get();
  MaterialRef copy = engine().render().materials().makeOwnCopy(current);
  // Without this entry the next call would take the copy for a shared material and copy it again.
  ownCopies_.push_back(copy);
  materials_.items[static_cast<std::size_t>(slot)] = std::move(copy);
  restage();
  return materials_.items[static_cast<std::size_t>(slot)].get();
}

void MeshRenderer::restage() {
  if (system_) system_->restageRenderer(*this);
}

void MeshRenderer::onEnable() { engine().render().addRenderer(*this); }

void MeshRenderer::onDisable() { engine().render().removeRenderer(*this); }

}  // namespace sr
