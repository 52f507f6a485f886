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

using CopyPair = std::pair<const Object*, Object*>;

// The lists of a copy. A level makes over a hundred copies while it loads, and fresh lists
// cost each of them more allocating than the lists' work: lists are kept from one copy to
// the next. A copy made while another is under way (by a field's copy or a read hook) takes
// lists of its own.
struct CopyLists {
  std::vector<CopyPair> inOrder;     // tree order, for deterministic hooks
  std::vector<CopyPair> byOriginal;  // sorted by original, for look-ups
  bool inUse = false;
};

class ListsInUse {
 public:
  ListsInUse() : lists_(kept_.inUse ? own_ : kept_) {
    lists_.inUse = true;
    lists_.inOrder.clear();
    lists_.byOriginal.clear();
  }
  ~ListsInUse() { lists_.inUse = false; }
  ListsInUse(const ListsInUse&) = delete;
  ListsInUse& operator=(const ListsInUse&) = delete;
  CopyLists& operator*() const { return lists_; }

 private:
  static thread_local CopyLists kept_;
  CopyLists own_;
  CopyLists& lists_;
};

thread_local CopyLists ListsInUse::kept_;

// The copy of each original, looked up by the fields of the copy: one sorted list per copy
// instead of a hash node per object.
class TreeCopyMap : public CopyMap {
 public:
  explicit TreeCopyMap(CopyLists& lists) : lists_(lists) {}

  // Once every object is copied, before any look-up.
  void index() {
    lists_.byOriginal.assign(lists_.inOrder.begin(), lists_.inOrder.end());
    std::sort(lists_.byOriginal.begin(), lists_.byOriginal.end(),
              [](const CopyPair& a, const CopyPair& b) { return std::less<>()(a.first, b.first); });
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
    const auto& list = lists_.byOriginal;
    auto it = std::lower_bound(list.begin(), list.end(), original,
                               [](const CopyPair& p, const Object* o) { return std::less<>()(p.first, o); });
    return it != list.end() && it->first == original ? it->second : nullptr;
  }

  CopyLists& lists_;
};

Object& copyObjects(World& world, const Object& original, Object* parent, Residence residence,
                    std::vector<CopyPair>& inOrder) {
  Object& copy = world.createDetached(original.name(), parent, residence);
  inOrder.emplace_back(&original, &copy);
  copy.setTag(original.tag());
  copy.setLayer(original.layer());
  copy.setActive(original.activeSelf());
  copy.setLocalPosition(original.localPosition());
  copy.setNormalizedLocalRotation(original.localRotation());
  copy.setLocalScale(original.localScale());
  for (const auto& c : original.components()) {
    assert(c->type().create && "a copied component must be default-constructible");
    world.adopt(copy, c->type().create(), c->type(), c->enabled());
  }
  for (int i = 0; i < original.childCount(); ++i)
    copyObjects(world, *original.child(i), &copy, residence, inOrder);
  return copy;
}

// Copies the `count` trees at `originals` as one, the copies' roots into `roots`.
void copyInto(World& world, const Object* const* originals, std::size_t count, Object* parent, Residence residence,
              Object** roots) {
  assert(residence != Residence::Running);
  ListsInUse lists;
  std::vector<CopyPair>& inOrder = (*lists).inOrder;
  for (std::size_t i = 0; i < count; ++i) roots[i] = &copyObjects(world, *originals[i], parent, residence, inOrder);
  TreeCopyMap map(*lists);
  map.index();
  // Fields second, once every object of the copy exists to be pointed at.
  for (const auto& [from, to] : inOrder) {
    const auto& src = from->components();
    const auto& dst = to->components();
    for (std::size_t i = 0; i < src.size(); ++i) {
      src[i]->onBeforeFieldsWritten();
      for (const FieldInfo& f : src[i]->type().fields) f.copy(*src[i], *dst[i], map);
      dst[i]->onAfterFieldsRead();
    }
  }
}

}  // namespace

std::vector<Object*> copyTrees(World& world, const std::vector<const Object*>& originals, Object* parent,
                               Residence residence) {
  std::vector<Object*> roots(originals.size());
  copyInto(world, originals.data(), originals.size(), parent, residence, roots.data());
  return roots;
}

Object& copyTree(World& world, const Object& original, Object* parent, Residence residence) {
  const Object* originals[] = {&original};
  Object* root = nullptr;
  copyInto(world, originals, 1, parent, residence, &root);
  return *root;
}

}  // namespace sr
