/*
 * Moves objects through their whole life: a slot and two arena cells are claimed, the object is
 * linked to a parent or the root list, its activity is worked out down the tree, and its
 * components get their hooks. Activity is the pivot: refreshActivity switches objects off at once
 * but only collects those that came on, and enterRunning then runs their hooks in sorted order.
 * Destruction hides a tree, runs onDestroy and frees its cells, raising the slot's generation so
 * that old ids stop resolving. Removed roots leave holes that compactRoots closes afterwards.
 */
#include "engine/core/world.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/prefetch.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scheduled_calls.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace sr {

World::World(Engine& engine, const Clock& clock, TypeRegistry& registry, RoutineScheduler& routines,
             ScheduledCalls& scheduledCalls)
    : engine_(engine), clock_(clock), registry_(registry), routines_(routines), scheduledCalls_(scheduledCalls) {
  slots_.emplace_back();  // index 0 is never used, so a zero id is always empty
}

World::~World() {
  // Tear down without hooks: the engine is going away, nothing may run any more.
  for (Slot& slot : slots_) {
    if (!slot.object) continue;
    for (auto& c : slot.object->components()) {
      routines_.stopOwnedBy(*c);
      scheduledCalls_.cancelAll(*c);
    }
  }
  // A second pass, so that the routines and scheduled calls of all objects have ended before the
  // first object is freed.
  for (std::uint32_t index = 0; index < slots_.size(); ++index)
    if (slots_[index].object) {
      slots_[index].object = nullptr;  // handles to it read empty while it goes
      freeCells(index);
    }
}

// Reuses the most recently freed slot before growing the table. The slot keeps the generation
// freeTree gave it, so index 5 freed at generation 1 comes back as {5, 2} and an old id {5, 1}
// resolves to null. The object is not linked anywhere yet; that is the caller's part.
Object& World::allocate(std::string name, Residence residence) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after the table may have grown, since emplace_back can move the slots.
  Slot& slot = slots_[index];
  auto* details = ::new (detailCells_.claim(index)) Object::Details(*this, ObjectId{index, slot.generation}, std::move(name));
  slot.object = ::new (objectCells_.claim(index)) Object(*details);
  slot.residence = residence;
  ++liveObjectCount_;
  return *slot.object;
}

Residence World::residenceOf(const Object& object) const { return slots_[object.id().index].residence; }

Object& World::create(std::string name, Object* parent) {
  assert(!parent || residenceOf(*parent) == Residence::Running);
  Object& o = allocate(std::move(name), Residence::Running);
  o.setParentLink(parent);
  if (parent) {
    parent->rest().children.push_back(&o);  // a new object is stale until first read
    parent->childrenChanged();
  } else {
    addRoot(o);
  }
  std::vector<Object*> becameActive;
  // Under an inactive parent nothing is collected, and the object stays inactive until the parent
  // is shown.
  refreshActivity(o, becameActive);
  enterRunning(becameActive);
  return o;
}

// Neither adds to roots_ nor refreshes activity, so find and the frame stages do not meet the
// object before commitStaged.
Object& World::createDetached(std::string name, Object* parent, Residence residence) {
  assert(residence != Residence::Running);
  Object& o = allocate(std::move(name), residence);
  o.setParentLink(parent);
  if (parent) {
    parent->rest().children.push_back(&o);
    parent->childrenChanged();
  }
  return o;
}

// Residence is stored per slot, not inherited, so the whole tree has to be rewritten before
// refreshActivity, which keeps any object that is not Running inactive.
void World::setResidence(Object& root, Residence residence) {
  slots_[root.id().index].residence = residence;
  for (Object* c : root.rest().children) setResidence(*c, residence);
}

void World::commitStaged(const std::vector<Object*>& roots) {
  // One list for all roots, so type priority orders the hooks across the whole batch: a component
  // of priority -10 in the last root is created before one of priority 0 in the first.
  std::vector<Object*> becameActive;
  for (Object* root : roots) {
    assert(residenceOf(*root) == Residence::Staged && !root->parent());
    setResidence(*root, Residence::Running);
    addRoot(*root);
    refreshActivity(*root, becameActive);
  }
  enterRunning(becameActive);
}

void World::commitStaged(Object& root, Object* parent) {
  assert(residenceOf(root) == Residence::Staged && !root.parent());
  assert(!parent || residenceOf(*parent) == Residence::Running);
  setResidence(root, Residence::Running);
  root.setParentLink(parent);
  root.markStale(Object::Staleness::Placement);
  if (parent) {
    parent->rest().children.push_back(&root);
    parent->childrenChanged();
  } else {
    addRoot(root);
  }
  std::vector<Object*> becameActive;
  refreshActivity(root, becameActive);
  enterRunning(becameActive);
}

void World::discardDetached(Object& root) {
  assert(residenceOf(root) != Residence::Running);
  if (Object* parent = root.parent()) {
    // Unlinked before the tree is freed, or the parent would keep a dangling child pointer.
    auto& siblings = parent->rest().children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root));
    parent->childrenChanged();
    root.setParentLink(nullptr);
  }
  freeTree(root);
}

// ---- activity

void World::refreshActivity(Object& object, std::vector<Object*>& becameActive) {
  // An object is active when it is Running, its own activeSelf is set and its parent is active.
  // The walk goes from the top down, so a child reads a parent value that is already up to date.
  // Objects that came on are only collected, so the whole tree is consistent before onCreate or
  // onEnable runs.
  Object::Standing& standing = object.standing();
  const Object* parent = object.parent();
  bool parentActive = parent ? parent->standing().activeInHierarchy : true;
  bool active = residenceOf(object) == Residence::Running && standing.activeSelf && parentActive;
  if (active != standing.activeInHierarchy) {
    standing.activeInHierarchy = active;
    if (active) {
      becameActive.push_back(&object);
    } else {
      for (auto& c : object.components()) {
        // onDisable comes first, so a routine or scheduled call it starts on this component is
        // ended by the next two lines.
        disableComponent(*c);
        routines_.stopOwnedBy(*c);
        scheduledCalls_.cancelAll(*c);
      }
    }
  }
  for (Object* c : object.rest().children) refreshActivity(*c, becameActive);
}

void World::enterRunning(const std::vector<Object*>& becameActive) {
  // Creation order: type priority, then tree order (which is file order for loaded scenes).
  std::vector<Component*> order;
  for (Object* o : becameActive)
    for (auto& c : o->components()) order.push_back(c.get());
  // The sort must be stable to keep tree order among equals: priorities 0, -5, 0 run as second,
  // first, third.
  std::stable_sort(order.begin(), order.end(), [](const Component* a, const Component* b) {
    return a->type().priority < b->type().priority;
  });
  for (Component* c : order) {
    // An earlier hook may have hidden this object again; it is then created when next shown.
    if (!c->object().activeInHierarchy() || c->flag(Component::Destroyed)) continue;
    createComponent(*c);
    // Read after onCreate, so a component that disables itself there gets no onEnable.
    if (c->flag(Component::Enabled)) enableComponent(*c);
  }
}

// The flag is set before the hook, so a nested call from onCreate returns at once. Queuing for
// onStart also precedes the hook, so components created inside onCreate line up behind this one.
void World::createComponent(Component& c) {
  if (c.flag(Component::Created)) return;
  c.setFlag(Component::Created, true);
  c.record().createdOrder = nextCreatedOrder_++;
  pendingStart_.push_back(ComponentHandle<Component>(&c));
  c.onCreate();
}

// EnableNotified pairs the hooks: onEnable cannot run twice without an onDisable between. A
// component that has not started yet stays out of the hook lists here; runStarts adds it.
void World::enableComponent(Component& c) {
  if (c.flag(Component::EnableNotified)) return;
  c.setFlag(Component::EnableNotified, true);
  if (c.flag(Component::Started)) joinHookLists(c);  // before the hook, which may disable it again
  c.onEnable();
}

void World::disableComponent(Component& c) {
  if (!c.flag(Component::EnableNotified)) return;
  c.setFlag(Component::EnableNotified, false);
  leaveHookLists(c);
  c.onDisable();
}

void World::onActiveChanged(Object& object) {
  std::vector<Object*> becameActive;
  refreshActivity(object, becameActive);
  enterRunning(becameActive);
}

void World::onParentChanged(Object& object, Object* oldParent) {
  bool wasRoot = oldParent == nullptr;
  bool isRoot = object.parent() == nullptr;
  // Staged and prototype trees are not in roots_, so a new parent changes nothing there.
  if (residenceOf(object) == Residence::Running) {
    if (wasRoot && !isRoot) {
      removeRoot(object);
      // Closed up at once, because roots() promises no null entries outside destruction.
      compactRoots();
    }
    if (!wasRoot && isRoot) addRoot(object);
  }
  onActiveChanged(object);
}

void World::onEnabledChanged(Component& c) {
  // On a hidden object only the flag counts; enterRunning reads it when the object is shown.
  if (!c.object().activeInHierarchy()) return;
  if (c.flag(Component::Enabled)) {
    // Needed when an earlier hook enables a component whose turn in enterRunning has not come. It
    // is created now, and the later call finds Created set and returns.
    createComponent(c);
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

void World::adopt(Object& object, std::unique_ptr<Component> component, const TypeInfo& type,
                  bool enabled) {
  Component& c = *component;
  assert(c.record_ == Component::NoRecord && "a component joins one object once");
  c.setObject(object);
  c.world_ = this;
  c.record_ = claimComponentRecord(type);
  c.setFlag(Component::Enabled, enabled);
  // Ownership passes to the object before any hook runs. The reference c stays valid, as only the
  // pointer moves.
  object.details().components.push_back(std::move(component));
  if (object.activeInHierarchy()) {
    createComponent(c);
    if (c.flag(Component::Enabled)) enableComponent(c);
  }
}

// ---- destruction

void World::destroy(Object& object) {
  // The mark covers the whole tree, so destroying a parent and then its child queues just the
  // parent. In the reverse order both are queued, and the child goes first.
  if (object.destroyPending()) return;
  markDestroyPending(object);
  destroyQueue_.push_back(object.handle());
}

void World::markDestroyPending(Object& object) {
  object.standing().destroyPending = true;
  for (Object* c : object.rest().children) markDestroyPending(*c);
}

void World::destroy(Object& object, float delaySeconds) {
  if (delaySeconds <= 0) return destroy(object);
  // The object is not marked pending until it is due: a delay of 2.5 asked for at game time 10
  // falls due at 12.5.
  delayedDestroys_.push_back({object.handle(), clock_.gameTime() + delaySeconds});
}

// The flag lands on whichever object is the root at the time of the call; destroySceneObjects
// looks at roots only.
void World::markSurvivesLoads(Object& object) { object.root()->details().survivesLoads = true; }

void World::destroySceneObjects() {
  // Handles, because hooks run while the list is worked through; a root already gone by its turn
  // reads null and is skipped.
  std::vector<ObjectHandle> doomed;
  for (Object* root : roots_)
    if (root && !root->survivesLoads()) doomed.push_back(root->handle());
  // All of the scene is going: mark it first, so hooks that run while it goes (a trigger
  // exit, an onDestroy) see every doomed object as leaving, not only those already gone.
  for (ObjectHandle& h : doomed)
    if (Object* root = h.get()) markDestroyPending(*root);
  for (ObjectHandle& h : doomed)
    if (Object* root = h.get()) destroyNow(*root);
  compactRoots();
  settleHookLists();
}

void World::processDestruction() {
  // The small allowance absorbs rounding: with a due time of 12.5 and a clock at 12.4999995, the
  // object goes in this pass rather than a frame later.
  const double now = clock_.gameTime() + 1e-6;
  for (auto& d : delayedDestroys_)
    if (d.dueTime <= now) {
      // This only queues the object, and the loop over destroyQueue_ below takes it in the same
      // pass. Resetting the handle then lets the erase drop the entry, along with those whose
      // object died some other way.
      if (Object* o = d.object.get()) destroy(*o);
      d.object.reset();
    }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.object.alive(); }),
                         delayedDestroys_.end());
  // onDestroy hooks may destroy more; those go in the same pass.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
    if (Object* o = destroyQueue_[i].get()) destroyNow(*o);
  destroyQueue_.clear();
  compactRoots();
  settleHookLists();
}

void World::destroyNow(Object& object) {
  // Hidden first (onDisable, routines end), then onDestroy children first, then freed.
  if (object.activeInHierarchy()) {
    object.standing().activeSelf = false;
    // Stays empty, since clearing activeSelf can only switch objects off.
    std::vector<Object*> none;
    refreshActivity(object, none);
  }
  destroyComponents(object);
  if (Object* parent = object.parent()) {
    auto& siblings = parent->rest().children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    parent->childrenChanged();
    object.setParentLink(nullptr);
  } else if (residenceOf(object) == Residence::Running) {
    removeRoot(object);
  }
  freeTree(object);
}

void World::destroyComponents(Object& object) {
  for (Object* c : object.rest().children) destroyComponents(*c);
  for (auto& c : object.components()) {
    // Repeated although hiding has done it: an object that was already inactive skipped that step,
    // and hooks run since may have started new ones.
    routines_.stopOwnedBy(*c);
    scheduledCalls_.cancelAll(*c);
    // A component that was never created gets no onDestroy, but is still marked Destroyed below so
    // that later stages pass it over.
    if (c->flag(Component::Created) && !c->flag(Component::Destroyed)) {
      c->setFlag(Component::Destroyed, true);
      c->onDestroy();
    }
    c->setFlag(Component::Destroyed, true);
  }
}

void World::freeTree(Object& object) {
  for (Object* c : object.rest().children) freeTree(*c);
  object.rest().children.clear();
  object.childrenChanged();
  // Must precede freeCells, or the hook lists would point at freed components.
  for (auto& c : object.components()) leaveHookLists(*c);
  Slot& slot = slots_[object.id().index];
  ++slot.generation;
  // After 4294967295 the counter wraps to 0 and is moved on to 1, so no slot ever carries
  // generation 0.
  if (slot.generation == 0) slot.generation = 1;
  const std::uint32_t index = object.id().index;
  freeSlots_.push_back(index);
  --liveObjectCount_;
  slot.object = nullptr;
  freeCells(index);
}

void World::freeCells(std::uint32_t index) {
  // The details first: their components may still reach their object as they go.
  detailCells_.destroy(index);
  objectCells_.destroy(index);
}

// These tell each hook list where a component keeps its place and what orders it. The places are
// separate because one component can be in both lists; the order is shared, so both follow
// creation.
std::uint32_t& World::UpdatePlace::of(Component& component) { return component.record().updatePlace; }
std::uint64_t World::UpdatePlace::order(const Component& component) { return component.record().createdOrder; }
std::uint32_t& World::AfterUpdatePlace::of(Component& component) { return component.record().afterUpdatePlace; }
std::uint64_t World::AfterUpdatePlace::order(const Component& component) { return component.record().createdOrder; }

std::uint32_t World::claimComponentRecord(const TypeInfo& type) {
  std::uint32_t index;
  if (!freeComponentRecords_.empty()) {
    index = freeComponentRecords_.back();
    freeComponentRecords_.pop_back();
    // Cleared so that the new component does not inherit the places and creation order of the
    // former one.
    componentRecords_[index] = ComponentRecord{};
  } else {
    index = static_cast<std::uint32_t>(componentRecords_.size());
    componentRecords_.emplace_back();
  }
  componentRecords_[index].type = &type;
  return index;
}

void World::releaseComponentRecord(std::uint32_t record) { freeComponentRecords_.push_back(record); }

void World::joinHookLists(Component& c) {
  if (c.flag(Component::Destroyed)) return;
  const TypeInfo* type = c.record().type;
  // A record without a type joins both lists.
  if (!type || type->hasUpdate) updaters_.add(c);
  if (!type || type->hasAfterUpdate) afterUpdaters_.add(c);
}

void World::leaveHookLists(Component& c) {
  updaters_.remove(c);
  afterUpdaters_.remove(c);
}

void World::settleHookLists() {
  updaters_.settle();
  afterUpdaters_.settle();
}

void World::addRoot(Object& object) {
  object.details().rootIndex = roots_.size();
  roots_.push_back(&object);
}

// Leaves a hole instead of erasing, so the rootIndex of the other roots stays right. Removing B
// from A, B, C gives A, null, C; compactRoots makes that A, C and renumbers C from 2 to 1.
void World::removeRoot(Object& object) {
  const std::size_t index = object.details().rootIndex;
  if (index < roots_.size() && roots_[index] == &object) {
    roots_[index] = nullptr;
    rootsHaveHoles_ = true;
  }
}

void World::compactRoots() {
  if (!rootsHaveHoles_) return;
  roots_.erase(std::remove(roots_.begin(), roots_.end(), nullptr), roots_.end());
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->details().rootIndex = i;
  rootsHaveHoles_ = false;
}

// ---- per-frame stages

void World::runStarts() {
  std::vector<ComponentHandle<Component>> pending;
  // Swapped out so that components created by an onStart hook wait for the next call, and so that
  // pushing to pendingStart_ does not disturb this loop.
  pending.swap(pendingStart_);
  for (auto& h : pending) {
    Component* c = h.get();
    if (!c || c->flag(Component::Destroyed) || c->flag(Component::Started)) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(h);  // starts before its first frame once shown
      continue;
    }
    c->setFlag(Component::Started, true);
    if (c->flag(Component::EnableNotified)) joinHookLists(*c);  // its first frame is this one
    c->onStart();
  }
}

namespace {

// Calls `hook` on the members of one hook list. With a hundred thousand members the
// components are far out of cache, so the walk asks for a component's line a dozen members
// ahead and the misses overlap instead of stalling each call. It does not ask for their
// objects: a hook that never reads its object would pay a line for nothing, and the objects,
// made in turn, lie in turn where the processor's own prefetch follows them.
template <class List, class Hook>
void walkHookList(const List& list, Hook hook) {
  constexpr std::size_t Ahead = 12;
  const std::size_t count = list.size();  // members that join now run from the next stage
  for (std::size_t i = 0; i < count; ++i) {
    // The bound keeps the look-ahead inside the list: with 20 members the last request is made at
    // i = 7, for member 19.
    if (i + Ahead < count)
      if (const Component* ahead = list[i + Ahead]) prefetch(ahead);
    // A member that left during this walk (destroyed, disabled) is a hole, read as null.
    if (Component* c = list[i]) hook(*c);
  }
}

}  // namespace

void World::runUpdates() {
  updaters_.settle();
  walkHookList(updaters_, [](Component& c) { c.update(); });
}

void World::runAfterUpdates() {
  afterUpdaters_.settle();
  walkHookList(afterUpdaters_, [](Component& c) { c.afterUpdate(); });
}

}  // namespace sr

namespace sr {

Object* World::find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // "a/b/c" splits into "a" and "b/c". Without a slash the case is handled apart, because npos + 1
  // wraps to 0 and substr would return the whole path again.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  // Roots may share a name, so one that lacks the rest of the path does not end the search.
  for (Object* root : roots_)
    if (root && root->name() == first)
      if (Object* found = root->find(rest)) return found;
  return nullptr;
}

}  // namespace sr
