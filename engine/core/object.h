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
//
// Memory: an Object is the 32 bytes a mover touches (its local and world position, its
// parent, its stale mark); the rest of it lies at fixed places of the same block of the
// world's object arena (object_arena.h), found from the object's own address.

#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Component;
class Engine;
class World;

enum class Space { Self, World };

class alignas(32) Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // ---- identity
  const std::string& name() const { return details().name; }
  void setName(std::string name) { details().name = std::move(name); }
  const std::string& tag() const { return details().tag; }
  void setTag(std::string tag) { details().tag = std::move(tag); }
  bool compareTag(std::string_view tag) const { return details().tag == tag; }
  int layer() const { return standing().layer; }  // 0..31
  void setLayer(int layer) { standing().layer = layer; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  ObjectHandle handle() const { return ObjectHandle(details().world, details().id); }
  ObjectId id() const { return details().id; }
  World& world() const { return *details().world; }
  Engine& engine() const;

  // ---- activity
  bool activeSelf() const { return standing().activeSelf; }
  // Active itself and all its parents, and part of the running world (not a template).
  bool activeInHierarchy() const { return standing().activeInHierarchy; }
  // Showing runs the created hook of components not yet created and the enabled hook of the
  // enabled ones, parents first; hiding runs the disabled hooks and ends their routines and
  // scheduled calls.
  void setActive(bool active);
  // Destruction has been asked for and takes effect at the end of this frame.
  bool destroyPending() const { return standing().destroyPending; }
  bool survivesLoads() const { return details().survivesLoads; }
  // The root of a copy made at run time by Engine::instantiate (not an object of a scene
  // file, nor a template instance a scene file places). Effects remove such copies of
  // themselves once they are done.
  bool isRuntimeCopy() const { return details().runtimeCopy; }

  // ---- hierarchy
  Object* parent() const { return parentOf(link_); }
  int childCount() const { return static_cast<int>(rest().children.size()); }
  // The child at `index` (0 <= index < childCount()).
  Object* child(int index) const { return rest().children.at(static_cast<std::size_t>(index)); }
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
  Quat localRotation() const { return rest().localRotation; }
  void setLocalRotation(Quat q);
  // Takes `q` as it stands: a rotation that is already normalized, such as another object's
  // (a copy's), which normalizing again would move by a bit.
  void setNormalizedLocalRotation(Quat q) {
    rest().localRotation = q;
    markStale(Staleness::Placement);
  }
  Vec3 localEulerAngles() const { return rest().localRotation.eulerDegrees(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
  Vec3 localScale() const { return rest().localScale; }
  void setLocalScale(Vec3 s);

  // ---- transform, world
  Vec3 position() const {
    if (staleness() != Staleness::Fresh) refresh();
    return worldPosition_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    if (staleness() == Staleness::Placement) refresh();
    return standing().worldRotation;
  }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
  Vec3 lossyScale() const {
    if (staleness() == Staleness::Placement) refresh();
    return standing().worldScale;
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
  const std::vector<std::unique_ptr<Component>>& components() const { return details().components; }

  // ---- memory
  // Asks the processor for what placing this object reads (its position, rotation, scale,
  // activity and layer), for walks over many objects that can ask ahead of their work.
  void prefetchPlacement() const;

 private:
  friend class World;
  friend class Engine;  // marks run-time copies
  friend class ObjectArena;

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
    // Last, so that components go first and may still read the other fields as they go.
    std::vector<std::unique_ptr<Component>> components;
  };

  // The rest of an object, in two parts, each in its own part of the object's arena block
  // at the object's own index (object_arena.h). Standing is what placing an object (the
  // physics step) reads of it besides its position, and where its details are:
  struct Standing {
    explicit Standing(Details& ownDetails) : details(&ownDetails) {}
    Details* details;
    Quat worldRotation;
    Vec3 worldScale = Vec3::one();
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    // The world rotation or scale is not the identity, so placing a point needs them; most
    // parents (a track's holders, a level's groups) are neither turned nor scaled.
    bool rotatedOrScaled = false;
  };
  // and Rest what only a change of the hierarchy, rotation or scale reads.
  struct Rest {
    std::vector<Object*> children;
    Quat localRotation;
    Vec3 localScale = Vec3::one();
  };

  // How much of the cached world placement is out of date; ordered, as an object is never
  // less stale than its parent.
  enum class Staleness : unsigned char {
    Fresh,
    Position,   // the world position alone (a parent moved)
    Placement,  // position, rotation and scale
  };

  // The parent's address with two marks in its low bits, which an object's alignment leaves
  // free: the staleness and whether the object has children. So a mover's move, its read
  // back and a parent's marking of its children touch these 32 bytes alone.
  static constexpr std::uintptr_t StaleBits = 3;
  static constexpr std::uintptr_t HasChildrenBit = 4;
  static constexpr std::uintptr_t MarkBits = StaleBits | HasChildrenBit;
  static Object* parentOf(std::uintptr_t link) { return reinterpret_cast<Object*>(link & ~MarkBits); }
  Staleness staleness() const { return static_cast<Staleness>(link_ & StaleBits); }
  void setStaleness(Staleness level) const {
    link_ = (link_ & ~StaleBits) | static_cast<std::uintptr_t>(level);
  }
  void setParentLink(Object* parent) {
    link_ = reinterpret_cast<std::uintptr_t>(parent) | (link_ & MarkBits);
  }
  // After every change of the children list.
  void childrenChanged() {
    link_ = rest().children.empty() ? (link_ & ~HasChildrenBit) : (link_ | HasChildrenBit);
  }

  explicit Object(Details& details);  // in an arena cell (object_arena.h), with its other parts

  // The memory of the two parts of the rest of the object in arena cell `cell`.
  static void* standingCellOf(const void* cell);
  static void* restCellOf(const void* cell);
  Standing& standing() const;
  Rest& rest() const;
  Details& details() const { return *standing().details; }

  // Marks this object and its descendants at least `level` stale.
  void markStale(Staleness level);
  void markChildrenStale(Staleness level) {
    if (!(link_ & HasChildrenBit)) return;  // a leaf keeps to its own 32 bytes
    markEachStale(rest().children, level);
  }
  static void markEachStale(const std::vector<Object*>& objects, Staleness level);
  void refresh() const;  // recomputes what is stale, parents first
  // setLocalPosition. The position comes as three numbers: a Vec3 argument is spilled to
  // the stack and read back as a pair straddling its two stores, which the processor
  // cannot forward, and that stall was a mover's costliest step.
  void moveLocally(float x, float y, float z);
  // A point given in this object's space, in world space; the placement must be fresh.
  Vec3 placePoint(Vec3 local) const {
    const Standing& r = standing();
    if (!r.rotatedOrScaled) return worldPosition_ + local;  // what the full form gives
    return worldPosition_ + r.worldRotation * scaled(r.worldScale, local);
  }
  void attachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* findInChildren(bool includeInactive) const;

  // The world keeps its objects in slot order, so the walks that move, place or test
  // objects, which go in creation order, read consecutive memory; and an object's own 32
  // bytes are what moving it reads and writes: its local and world positions, its parent
  // (for the parent's placement) and its marks. A mover that moves and reads its position,
  // a parent's move marking its children, and their refresh each touch these bytes alone,
  // so a line holds two movers.
  Vec3 localPosition_;
  mutable Vec3 worldPosition_;
  mutable std::uintptr_t link_ = static_cast<std::uintptr_t>(Staleness::Placement);  // new: stale
};

// The blocks of the world's object arena (object_arena.h): `Cells` objects' own 32 bytes,
// then their Standing parts, then their Rest parts, each in the objects' order. A block is
// aligned to its size, so an object finds its block, its index and so its other parts from
// its own address, without a load.
struct ObjectBlock {
  static constexpr std::size_t Cells = 240;
  static constexpr std::size_t Bytes = 32768;  // a power of two
};

namespace object_block {
inline std::uintptr_t blockOf(const void* cell) {
  return reinterpret_cast<std::uintptr_t>(cell) & ~std::uintptr_t{ObjectBlock::Bytes - 1};
}
inline std::uintptr_t indexOf(const void* cell, std::size_t objectBytes) {
  return (reinterpret_cast<std::uintptr_t>(cell) - blockOf(cell)) / objectBytes;
}
}  // namespace object_block

inline void* Object::standingCellOf(const void* cell) {
  const std::uintptr_t index = object_block::indexOf(cell, sizeof(Object));
  return reinterpret_cast<void*>(object_block::blockOf(cell) + ObjectBlock::Cells * sizeof(Object) +
                                 index * sizeof(Standing));
}

inline void* Object::restCellOf(const void* cell) {
  const std::uintptr_t index = object_block::indexOf(cell, sizeof(Object));
  return reinterpret_cast<void*>(object_block::blockOf(cell) + ObjectBlock::Cells * (sizeof(Object) + sizeof(Standing)) +
                                 index * sizeof(Rest));
}

inline Object::Standing& Object::standing() const {
  return *std::launder(static_cast<Standing*>(standingCellOf(this)));
}
inline Object::Rest& Object::rest() const { return *std::launder(static_cast<Rest*>(restCellOf(this))); }

}  // namespace sr

// Template members are defined in object_inl.h, which component.h includes.
