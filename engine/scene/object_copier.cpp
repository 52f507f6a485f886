#include "engine/scene/object_copier.h"

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>
#include <vector>

namespace sr {

namespace {

// The copy of each original, looked up by the fields of the copy. A copy is a template's
// few objects, made hundreds of times while a level loads: one sorted list per copy instead
// of a hash node per object.
class TreeCopyMap : public CopyMap {
 public:
  using Pair = std::pair<const Object*, Object*>;
  std::vector<Pair> inOrder;  // tree order, for deterministic hooks

  // Once every object is copied, before any look-up.
  void index() {
    byOriginal_ = inOrder;
    std::sort(byOriginal_.begin(), byOriginal_.end(), [](const Pair& a, const Pair& b) { return std::less<>()(a.first, b.first); });
  }

  ObjectHandle map(const ObjectHandle& original) const override {
    Object* o = original.get();
    if (!o) return original;
    Object* copy = find(o);
    return copy ? ObjectHandle(copy) : original;
  }

  Component* map(Component* original) const override {
    if (!original) return nullptr;
    const Object& owner = original->object();
    Object* copy = find(&owner);
    if (!copy) return original;
    const auto& from = owner.components();
    const auto& to = copy->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].get() == original) return to[i].get();
    return nullptr;
  }

 private:
  Object* find(const Object* original) const {
    auto it = std::lower_bound(byOriginal_.begin(), byOriginal_.end(), original,
                               [](const Pair& p, const Object* o) { return std::less<>()(p.first, o); });
    return it != byOriginal_.end() && it->first == original ? it->second : nullptr;
  }

  std::vector<Pair> byOriginal_;
};

// The number of objects in the tree of `original`, itself included.
std::size_t treeSize(const Object& original) {
  std::size_t count = 1;
  for (int i = 0; i < original.childCount(); ++i) count += treeSize(*original.child(i));
  return count;
}

Object& copyObjects(World& world, const Object& original, Object* parent, Residence residence,
                    TreeCopyMap& map) {
  Object& copy = world.createDetached(original.name(), parent, residence);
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
  std::size_t objects = 0;
  for (const Object* original : originals) objects += treeSize(*original);
  map.inOrder.reserve(objects);
  std::vector<Object*> roots;
  roots.reserve(originals.size());
  for (const Object* original : originals) roots.push_back(&copyObjects(world, *original, parent, residence, map));
  map.index();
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
