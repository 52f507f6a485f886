#include "engine/scene/object_copier.h"

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <cassert>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sr {

namespace {

class TreeCopyMap : public CopyMap {
 public:
  std::unordered_map<const Object*, Object*> objects;
  std::vector<std::pair<const Object*, Object*>> inOrder;  // tree order, for deterministic hooks

  ObjectHandle map(const ObjectHandle& original) const override {
    Object* o = original.get();
    if (!o) return original;
    auto it = objects.find(o);
    return it == objects.end() ? original : ObjectHandle(it->second);
  }

  Component* map(Component* original) const override {
    if (!original) return nullptr;
    const Object& owner = original->object();
    auto it = objects.find(&owner);
    if (it == objects.end()) return original;
    const auto& from = owner.components();
    const auto& to = it->second->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].get() == original) return to[i].get();
    return nullptr;
  }
};

Object& copyObjects(World& world, const Object& original, Object* parent, Residence residence,
                    TreeCopyMap& map) {
  Object& copy = world.createDetached(original.name(), parent, residence);
  map.objects[&original] = &copy;
  map.inOrder.emplace_back(&original, &copy);
  copy.setTag(original.tag());
  copy.setLayer(original.layer());
  copy.setActive(original.activeSelf());
  copy.setLocalPosition(original.localPosition());
  copy.setLocalRotation(original.localRotation());
  copy.setLocalScale(original.localScale());
  for (const auto& c : original.components()) {
    assert(c->type().create && "a copied component must be default-constructible");
    world.adopt(copy, c->type().create(), c->type(), c->enabled());
  }
  for (int i = 0; i < original.childCount(); ++i)
    copyObjects(world, *original.child(i), &copy, residence, map);
  return copy;
}

}  // namespace

std::vector<Object*> copyTrees(World& world, const std::vector<const Object*>& originals, Object* parent,
                               Residence residence) {
  assert(residence != Residence::Running);
  TreeCopyMap map;
  std::vector<Object*> roots;
  roots.reserve(originals.size());
  for (const Object* original : originals) roots.push_back(&copyObjects(world, *original, parent, residence, map));
  // Fields second, once every object of the copy exists to be pointed at.
  for (const auto& [from, to] : map.inOrder) {
    const auto& src = from->components();
    const auto& dst = to->components();
    for (std::size_t i = 0; i < src.size(); ++i) {
      src[i]->onBeforeFieldsWritten();
      for (const FieldInfo& f : src[i]->type().fields) f.copy(*src[i], *dst[i], map);
      dst[i]->onAfterFieldsRead();
    }
  }
  return roots;
}

Object& copyTree(World& world, const Object& original, Object* parent, Residence residence) {
  return *copyTrees(world, {&original}, parent, residence).front();
}

}  // namespace sr
