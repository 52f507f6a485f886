#pragma once
// World: owns every object of the run and walks their lifecycle. The engine's frame calls
// its stages (runStarts, runUpdates, runAfterUpdates, processDestruction) in the order
// written in Engine::runFrame.
//
// The lifecycle contracts:
// 1. When objects enter the running world (a scene load, a template copy, a hidden object
//    shown), every component of every active object gets onCreate (once in its life) and,
//    if enabled, onEnable, in order of type priority and then file (tree) order; each gets
//    onStart before its first frame, in the start stage of the next frame.
// 2. A component on an inactive object is created when the object first becomes active; it
//    gets onEnable at every activation and onStart once, before its first frame after that.
// 3. destroy() takes effect at the end of the frame: until then the object stays in its
//    parent's child list, so loops that destroy children by index see a constant count.
//    Each created component then gets onDisable (if enabled) and onDestroy, children first.
// 4. Copies get onCreate during the copying call and onStart before their next frame.
// 5. Routines and scheduled calls end when their component's object is destroyed or hidden.
//
// Objects live in one of three places: the running world (scene objects and survivors),
// staged (being built by the scene loader; no hooks run) or template prototypes (loaded
// template assets; never run, only copied).

#include "engine/core/component_record.h"
#include "engine/core/handle.h"
#include "engine/core/hook_list.h"
#include "engine/core/object.h"
#include "engine/core/object_arena.h"
#include "engine/core/slot_arena.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Clock;
class Component;
class Engine;
class RoutineScheduler;
class ScheduledCalls;
class TypeRegistry;
struct TypeInfo;

enum class Residence : unsigned char { Running, Staged, Prototype };

class World {
 public:
  // The world reads the clock (delayed destruction), the registry (component types) and
  // ends routines and scheduled calls (contract 5). `engine` is only handed on to
  // components, which reach the other services through it.
  World(Engine& engine, const Clock& clock, TypeRegistry& registry, RoutineScheduler& routines,
        ScheduledCalls& scheduledCalls);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Engine& engine() const { return engine_; }
  RoutineScheduler& routines() const { return routines_; }
  ScheduledCalls& scheduledCalls() const { return scheduledCalls_; }

  // ---- making objects
  // A new active object in the running world, under `parent` or at the root.
  Object& create(std::string name, Object* parent = nullptr);
  // An object for the scene loader or the template library; no hooks run until it is
  // committed (staged) or copied (prototype).
  Object& createDetached(std::string name, Object* parent, Residence residence);
  // Moves trees of staged objects into the running world as roots and runs contract 1.
  void commitStaged(const std::vector<Object*>& roots);
  // Moves one staged tree into the running world under `parent` (nullptr: a root),
  // keeping its local values, and runs contract 1.
  void commitStaged(Object& root, Object* parent);
  // Frees staged or prototype trees at once, without hooks (a refused load).
  void discardDetached(Object& root);

  // ---- destroying
  void destroy(Object& object);
  void destroy(Object& object, float delaySeconds);
  // Destroys every running root that does not survive loads, now (a scene change).
  void destroySceneObjects();
  void markSurvivesLoads(Object& object);  // applies to the object's root

  // ---- looking up
  Object* resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  void prefetchSlot(ObjectId id) const {
    if (id.index < slots_.size()) prefetch(&slots_[id.index]);
  }
  // Running roots in creation order. During the end-of-frame destruction an entry may be
  // null; at any other time there are none.
  const std::vector<Object*>& roots() const { return roots_; }
  // The running object at a '/'-separated path from a root name; nullptr if none.
  Object* find(std::string_view path) const;
  // The first component of type T on an active object in the running world, roots in order, depth first.
  template <class T>
  T* findFirst() const;
  Residence residenceOf(const Object& object) const;
  int objectCount() const { return liveObjectCount_; }

  // ---- components
  template <class T>
  const TypeInfo& typeInfoFor();  // registers T on first use
  void adopt(Object& object, std::unique_ptr<Component> component, const TypeInfo& type,
             bool enabled = true);
  TypeRegistry& registry() const { return registry_; }

  // ---- frame stages
  void runStarts();
  void runUpdates();
  void runAfterUpdates();
  void processDestruction();

  // ---- used by Object
  void onActiveChanged(Object& object);
  void onParentChanged(Object& object, Object* oldParent);
  void onEnabledChanged(Component& component);

 private:
  friend class Component;  // reads its record

  struct Slot {
    Object* object = nullptr;  // lives in objectCells_, in the cell of its slot
    std::uint32_t generation = 1;
    Residence residence = Residence::Running;
  };
  struct DelayedDestroy {
    ObjectHandle object;
    double dueTime;
  };

  Object& allocate(std::string name, Residence residence);
  void setResidence(Object& root, Residence residence);
  // Recomputes activeInHierarchy below `object`; collects the objects that became active
  // and runs onDisable for those that became inactive.
  void refreshActivity(Object& object, std::vector<Object*>& becameActive);
  void enterRunning(const std::vector<Object*>& becameActive);
  // A record for a component joining the world, and back when the component goes.
  std::uint32_t claimComponentRecord(const TypeInfo& type);
  void releaseComponentRecord(std::uint32_t record);
  void createComponent(Component& component);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  // Puts `component` into (takes it out of) the lists of the per-frame hooks its type has.
  void joinHookLists(Component& component);
  void leaveHookLists(Component& component);
  void settleHookLists();
  void destroyNow(Object& object);
  void markDestroyPending(Object& object);  // the object and all below it
  void destroyComponents(Object& object);
  void freeTree(Object& object);
  void freeCells(std::uint32_t index);  // destroys the object of the slot and its details
  void addRoot(Object& object);
  void removeRoot(Object& object);
  void compactRoots();

  Engine& engine_;
  const Clock& clock_;
  TypeRegistry& registry_;
  RoutineScheduler& routines_;
  ScheduledCalls& scheduledCalls_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // The objects themselves, by slot: made one after the other, they lie one after the other;
  // and beside them, by slot too, what a frame does not read of them.
  ObjectArena objectCells_;
  SlotArena<Object::Details> detailCells_;
  std::vector<Object*> roots_;  // running roots in creation order
  int liveObjectCount_ = 0;

  // The components that run update (afterUpdate) in this frame's walk: started, enabled,
  // active, of a type with the hook; in creation order (hook_list.h).
  struct UpdatePlace {
    static std::uint32_t& of(Component& component);
    static std::uint64_t order(const Component& component);
  };
  struct AfterUpdatePlace {
    static std::uint32_t& of(Component& component);
    static std::uint64_t order(const Component& component);
  };
  // By component (Component::record_); freed ones are reused.
  std::vector<ComponentRecord> componentRecords_;
  std::vector<std::uint32_t> freeComponentRecords_;
  HookList<Component, UpdatePlace> updaters_;
  HookList<Component, AfterUpdatePlace> afterUpdaters_;
  std::uint64_t nextCreatedOrder_ = 1;
  std::vector<ComponentHandle<Component>> pendingStart_;
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  bool rootsHaveHoles_ = false;
};

template <class T>
T* World::findFirst() const {
  for (Object* root : roots_) {
    if (!root || !root->activeInHierarchy()) continue;
    if (T* t = root->getInChildren<T>(false)) return t;
  }
  return nullptr;
}

}  // namespace sr
