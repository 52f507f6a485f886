/*
 * Finds components by dynamic_cast over an object's own list, then its children's or parents', so
 * asking for a base class also finds derived types. Searches downward visit an object before its
 * children and, unless includeInactive is set, skip the whole branch under a child whose own flag
 * is off. Adding a component hands its ownership to the world.
 */
#pragma once
// Template members of Object, and members of Component, that need Component and World.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace sr {

inline Engine& Component::engine() const { return world_->engine(); }
inline ComponentRecord& Component::record() const { return world_->componentRecords_[record_]; }
inline const TypeInfo& Component::type() const { return *record().type; }

template <class T>
const TypeInfo& World::typeInfoFor() {
  return registry().template ensure<T>();
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  // Taken before the move below empties the pointer.
  T& ref = *component;
  details().world->adopt(*this, std::move(component), details().world->typeInfoFor<T>());
  return ref;
}

template <class T>
T* Object::get() const {
  for (const auto& c : details().components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::findInChildren(bool includeInactive) const {
  // Tests the object's own flag, not activeInHierarchy, so a hidden ancestor above the search's
  // start excludes nothing.
  if (!includeInactive && !standing().activeSelf) return nullptr;
  if (T* t = get<T>()) return t;
  for (Object* child : rest().children)
    if (T* t = child->findInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Object::getInChildren(bool includeInactive) const {
  if (T* t = get<T>()) return t;  // the object itself is searched even when inactive
  for (Object* child : rest().children)
    if (T* t = child->findInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Object::getInParent() const {
  // Activity is not tested: a T on a hidden parent is found too.
  for (const Object* o = this; o; o = o->parent())
    if (T* t = o->get<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getAllInChildren(bool includeInactive) const {
  std::vector<T*> found;
  // A lambda cannot name itself, so it receives itself as self.
  auto walk = [&](const Object& o, auto& self) -> void {
    for (const auto& c : o.details().components)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    for (Object* child : o.rest().children)
      if (includeInactive || child->standing().activeSelf) self(*child, self);
  };
  walk(*this, walk);
  return found;
}

}  // namespace sr

