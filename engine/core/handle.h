#pragma once
// Handles: the only way to keep a reference to an object or a component past the current
// call. A handle is an index into the world's object slots plus the generation the slot had
// when the handle was made; once the object is destroyed (at the end of the frame that
// asked for it) the slot's generation moves on and every handle to it reads as empty.
// Components live exactly as long as their object, so a component handle is an object handle
// plus the component's address, valid while the object is.

#include "engine/core/prefetch.h"

#include <cstdint>
#include <functional>

namespace sr {

class World;
class Object;
class Component;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a zero id is the empty handle
  constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(const World* world, ObjectId id) : world_(world), id_(id) {}
  // A handle to `object`, or an empty handle for nullptr.
  ObjectHandle(const Object* object);  // NOLINT: implicit, a borrowed object becomes a handle

  // The object, or nullptr once it has been destroyed. Borrow it for this call only.
  Object* get() const;
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  // Asks for the world's slot that get() reads to be brought into cache, for code that
  // resolves many scattered handles and can ask ahead.
  void prefetch() const;

  ObjectId id() const { return id_; }
  const World* world() const { return world_; }
  void reset() { *this = ObjectHandle(); }

  bool operator==(const ObjectHandle& o) const { return world_ == o.world_ && id_ == o.id_; }

 private:
  const World* world_ = nullptr;
  ObjectId id_;
};

// A handle to a component of type T (T may be Component itself).
template <class T>
class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(T* component);  // NOLINT: implicit, defined in component.h

  T* get() const { return object_.alive() ? component_ : nullptr; }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // Asks for what get() reads, and the component's first 64 bytes (which need not start a
  // line), to be brought into cache.
  void prefetch() const {
    object_.prefetch();
    if (!component_) return;
    const char* component = reinterpret_cast<const char*>(component_);
    sr::prefetch(component);
    sr::prefetch(component + 63);
  }

  const ObjectHandle& objectHandle() const { return object_; }
  void reset() { *this = ComponentHandle(); }
  bool operator==(const ComponentHandle& o) const { return object_ == o.object_ && component_ == o.component_; }

 private:
  ObjectHandle object_;
  T* component_ = nullptr;
};

}  // namespace sr
