#pragma once
// Component: the base of every behaviour attached to an object. All hooks are optional; the
// world calls them (see World for the order and the rules):
//   onCreate        once, when the object is first active in the running world
//   onEnable        each time the component becomes active and enabled
//   onStart         once, before the component's first frame
//   update          every frame, while active and enabled
//   afterUpdate     every frame, after all other per-frame work
//   onTriggerEnter / onTriggerExit (3D), onTriggerEnter2D: trigger contacts
//   onDisable       each time it stops being active and enabled
//   onDestroy       once, when its object is destroyed (only if it was created)
// A component derives from Component and from nothing else of ours; it shares behaviour by
// holding other components through handles.

#include "engine/core/component_memory.h"
#include "engine/core/component_record.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operation_argument.h"
#include "engine/core/routine.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace sr {

class Collider;
class Collider2D;
class Engine;
class World;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();  // hands its record back to the world

  // Components are packed by size in their own memory (component_memory.h), so the frame's
  // walks over them read memory in order. The virtual destructor hands the true size back.
  static void* operator new(std::size_t size) { return ComponentMemory::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentMemory::release(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(p, size, align);
  }

  Object& object() const { return *reinterpret_cast<Object*>(objectLink_ & ~FlagBits); }
  // Through the world, which the component holds: per-frame hooks reach the engine without
  // a visit to the object's memory.
  Engine& engine() const;
  const TypeInfo& type() const;

  // The enabled switch of this component alone; the object's activity is separate.
  bool enabled() const { return flag(Enabled); }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return flag(Enabled) && object().activeInHierarchy(); }
  bool created() const { return flag(Created); }

  // ---- hooks
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void update() {}
  virtual void afterUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Serializer hooks: before the registry writes this component's fields out, and after it
  // has read them in (from a scene, a template or a copy).
  virtual void onBeforeFieldsWritten() {}
  virtual void onAfterFieldsRead() {}

  // ---- routines and scheduled calls; both end when the object is destroyed or hidden
  // Starts `routine` now: it runs to its first wait within this call.
  void startRoutine(Routine routine);
  void stopAllRoutines();
  // Calls this component's operation `operation` (by its registered name) after
  // `delaySeconds` of game time.
  void invokeLater(std::string operation, float delaySeconds);
  void cancelInvokes(std::string_view operation = {});

  // ---- shortcuts
  template <class T>
  T* get() const { return object().get<T>(); }
  ObjectHandle objectHandle() const { return object().handle(); }

 private:
  friend class World;
  friend class Object;
  // The switches of the lifecycle, in the low bits of the object's address, which its
  // alignment leaves free.
  enum Flag : std::uintptr_t {
    Enabled = 1,
    Created = 2,
    Started = 4,
    EnableNotified = 8,  // onEnable ran and onDisable has not yet
    Destroyed = 16,
    FlagBits = 31,
  };
  bool flag(Flag f) const { return (objectLink_ & f) != 0; }
  void setFlag(Flag f, bool on) { objectLink_ = on ? (objectLink_ | f) : (objectLink_ & ~std::uintptr_t{f}); }
  void setObject(Object& object) { objectLink_ = reinterpret_cast<std::uintptr_t>(&object) | (objectLink_ & FlagBits); }
  // The rest of the component, kept by the world (component_record.h).
  ComponentRecord& record() const;

  // 28 bytes with the vtable pointer: what a per-frame hook reads (the vtable, the object,
  // the engine through the world), so that a component with up to 4 bytes of its own fields
  // fills half a cache line and the frame's walk reads two components a line.
  std::uintptr_t objectLink_ = Enabled;  // the object's address and the flags above
  World* world_ = nullptr;
  std::uint32_t record_ = NoRecord;  // the index of the record; none until adopted
  static constexpr std::uint32_t NoRecord = static_cast<std::uint32_t>(-1);
  friend class RoutineScheduler;
  friend class ScheduledCalls;
};

template <class T>
ComponentHandle<T>::ComponentHandle(T* component)
    : object_(component ? component->object().handle() : ObjectHandle()), component_(component) {}

}  // namespace sr

#include "engine/core/object_inl.h"
