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
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Components are packed by size in their own memory (component_memory.h), so the frame's
  // walks over them read memory in order. The virtual destructor hands the true size back.
  static void* operator new(std::size_t size) { return ComponentMemory::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentMemory::release(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(p, size, align);
  }

  Object& object() const { return *object_; }
  // Held by the component itself: per-frame hooks reach the engine without a visit to the
  // object's memory.
  Engine& engine() const { return *engine_; }
  const TypeInfo& type() const { return *type_; }

  // The enabled switch of this component alone; the object's activity is separate.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
  bool created() const { return created_; }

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
  T* get() const { return object_->get<T>(); }
  ObjectHandle objectHandle() const { return object_->handle(); }

 private:
  friend class World;
  friend class Object;
  // 57 bytes with the vtable pointer, so that a component with a few bytes of its own fields
  // fills one cache line (the derived fields take the tail), which its per-frame hook reads.
  Object* object_ = nullptr;
  Engine* engine_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t createdOrder_ = 0;  // the order of the per-frame lists below
  // Places in the world's lists of components running update and afterUpdate.
  std::uint32_t updatePlace_ = static_cast<std::uint32_t>(-1);
  std::uint32_t afterUpdatePlace_ = static_cast<std::uint32_t>(-1);
  int routineCount_ = 0;  // routines and scheduled calls, to skip the stop scans when none
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  friend class RoutineScheduler;
  friend class ScheduledCalls;
};

template <class T>
ComponentHandle<T>::ComponentHandle(T* component)
    : object_(component ? component->object().handle() : ObjectHandle()), component_(component) {}

}  // namespace sr

#include "engine/core/object_inl.h"
