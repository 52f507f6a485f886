#pragma once
// Object: a node of a scene. It has a name, a tag, a layer, an active flag, a transform
// (local position, rotation and scale under its parent) and its components. The world owns
// every object; everyone else borrows an Object& for one call or keeps an ObjectHandle.
//
// Transforms: world placement is cached. A change of rotation or scale, or a change of any
// parent, marks the object stale, and the first read recomputes it; an object is never less
// stale than its parent, so marking stops at the first node stale enough already. A moved
// parent's children only lose their world position (their rotation and scale stand), so
// their refresh recomputes that alone. Moving an object whose placement is fresh sets its
// world position at once, as a mover reads it back in the same frame anyway. World scale is
// the product of the local scales (exact for the axis-aligned scales the game uses).

#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Component;
class Engine;
class World;

enum class Space { Self, World };

class alignas(64) Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // ---- identity
  const std::string& name() const { return details_->name; }
  void setName(std::string name) { details_->name = std::move(name); }
  const std::string& tag() const { return details_->tag; }
  void setTag(std::string tag) { details_->tag = std::move(tag); }
  bool compareTag(std::string_view tag) const { return details_->tag == tag; }
  int layer() const { return layer_; }  // 0..31
  void setLayer(int layer) { layer_ = layer; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  ObjectHandle handle() const { return ObjectHandle(details_->world, details_->id); }
  ObjectId id() const { return details_->id; }
  World& world() const { return *details_->world; }
  Engine& engine() const;

  // ---- activity
  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its parents, and part of the running world (not a template).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Showing runs the created hook of components not yet created and the enabled hook of the
  // enabled ones, parents first; hiding runs the disabled hooks and ends their routines and
  // scheduled calls.
  void setActive(bool active);
  // Destruction has been asked for and takes effect at the end of this frame.
  bool destroyPending() const { return destroyPending_; }
  bool survivesLoads() const { return details_->survivesLoads; }
  // The root of a copy made at run time by Engine::instantiate (not an object of a scene
  // file, nor a template instance a scene file places). Effects remove such copies of
  // themselves once they are done.
  bool isRuntimeCopy() const { return details_->runtimeCopy; }

  // ---- hierarchy
  Object* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index` (0 <= index < childCount()).
  Object* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int siblingIndex() const;
  // Moves this object under `parent` (nullptr: a root of the scene). keepWorldPlacement: the
  // world position, rotation and scale stay and the local values are recomputed; otherwise
  // the local values stay and the object moves with its new parent. Refused (returns false)
  // when `parent` is this object or one of its descendants.
  bool setParent(Object* parent, bool keepWorldPlacement = true);
  bool isChildOf(const Object& ancestor) const;  // true also for the object itself
  // The descendant at a '/'-separated path of child names ("Body/Sword"); nullptr if none.
  Object* find(std::string_view path) const;
  Object* root();

  // ---- transform, local
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { moveLocally(p.x, p.y, p.z); }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.eulerDegrees(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // ---- transform, world
  Vec3 position() const {
    if (stale_ != Staleness::Fresh) refresh();
    return worldPosition_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    if (stale_ == Staleness::Placement) refresh();
    return worldRotation_;
  }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  Vec3 lossyScale() const {
    if (stale_ == Staleness::Placement) refresh();
    return worldScale_;
  }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation().forward(); }
  Vec3 right() const { return rotation().right(); }
  Vec3 up() const { return rotation().up(); }

  // Moves by `delta`, given along the object's own axes (Space::Self) or the world axes.
  void translate(Vec3 delta, Space space = Space::Self);
  // Turns by Euler angles in degrees about the object's own axes or the world axes.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  // Turns so that forward points along `direction` (world), with up as close to `up` as it
  // can be. A zero direction leaves the rotation as it is.
  void lookAlong(Vec3 direction, Vec3 up = Vec3::up());
  void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up()) { lookAlong(worldPoint - position(), up); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // ---- components
  // Adds a component (its type is registered on first use). Runs its created and enabled
  // hooks at once when the object is active in the running world.
  template <class T, class... Args>
  T& add(Args&&... args);
  // The first component of type T (or derived from T) on this object, or nullptr.
  template <class T>
  T* get() const;
  // The first T on this object or its descendants, depth first; inactive ones are skipped
  // unless includeInactive.
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  // The first T on this object or its parents.
  template <class T>
  T* getInParent() const;
  // Every T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return details_->components; }

 private:
  friend class World;
  friend class Engine;  // marks run-time copies

  // What a frame does not read of an object: who it is, where it stands among the roots,
  // its name, tag and components. Kept by the world in a cell of the object's slot beside
  // the object's own (world.h), so that the objects themselves lie densely.
  struct Details {
    Details(World& owner, ObjectId slotId, std::string objectName);  // out of line: Component
    ~Details();                                                        // is incomplete here
    World* world;
    ObjectId id;
    bool survivesLoads = false;
    bool runtimeCopy = false;
    std::size_t rootIndex = 0;  // place among the world's running roots, while a root
    std::string name;
    std::string tag = "Untagged";
    // Last, so that components go first and may still read the rest as they go.
    std::vector<std::unique_ptr<Component>> components;
  };

  explicit Object(Details& details) : details_(&details) {}

  // How much of the cached world placement is out of date; ordered, as an object is never
  // less stale than its parent.
  enum class Staleness : unsigned char {
    Fresh,
    Position,   // the world position alone (a parent moved)
    Placement,  // position, rotation and scale
  };
  // Marks this object and its descendants at least `level` stale.
  void markStale(Staleness level);
  void markChildrenStale(Staleness level) {
    for (Object* c : children_) c->markStale(level);
  }
  void refresh() const;  // recomputes what is stale, parents first
  // setLocalPosition. The position comes as three numbers: a Vec3 argument is spilled to
  // the stack and read back as a pair straddling its two stores, which the processor
  // cannot forward, and that stall was a mover's costliest step.
  void moveLocally(float x, float y, float z);
  // A point given in this object's space, in world space; the placement must be fresh.
  Vec3 placePoint(Vec3 local) const { return worldPosition_ + worldRotation_ * scaled(worldScale_, local); }
  void attachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* findInChildren(bool includeInactive) const;

  // An object is what a frame reads of it and no more: two cache lines, aligned to a line.
  // The world keeps its objects in slot order (SlotArena), so the walks that move, place or
  // test objects, which go in creation order, read consecutive lines of memory.
  // The first line holds what moving an object reads and writes: the parent, the children a
  // mark spreads to, the mark, activity and layer, the local and world positions. So a mover
  // that moves and reads its position, a parent's move marking its children and their
  // refresh, and the physics step asking each collider's object whether it takes part
  // (activity, destruction, layer), each read that line alone. Rotation and scale follow.
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  int layer_ = 0;
  mutable Staleness stale_ = Staleness::Placement;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Vec3 localPosition_;
  mutable Vec3 worldPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  Details* details_;
};

static_assert(sizeof(Object) == 128, "an object is the two cache lines a frame reads");

}  // namespace sr

// Template members are defined in object_inl.h, which component.h includes.
