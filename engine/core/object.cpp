#include "engine/core/object.h"

#include "engine/core/component.h"
#include "engine/core/prefetch.h"
#include "engine/core/world.h"

#include <algorithm>

namespace sr {

// Out of line so that a file which includes only object.h can resolve handles.
ObjectHandle::ObjectHandle(const Object* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->id() : ObjectId{}) {}

Object* ObjectHandle::get() const { return world_ ? world_->resolve(id_) : nullptr; }

void ObjectHandle::prefetch() const {
  if (world_) world_->prefetchSlot(id_);
}

Object::Object(Details& details) {
  ::new (standingCellOf(this)) Standing(details);
  ::new (restCellOf(this)) Rest;
}

Object::~Object() {
  rest().~Rest();
  standing().~Standing();
}

void Object::prefetchPlacement() const {
  prefetch(this);
  const char* standing = static_cast<const char*>(standingCellOf(this));
  prefetch(standing);  // it may reach into the next line
  prefetch(standing + sizeof(Standing) - 1);
}

Object::Details::Details(World& owner, ObjectId slotId, std::string objectName)
    : world(&owner), id(slotId), name(std::move(objectName)) {}

Object::Details::~Details() = default;

Engine& Object::engine() const { return details().world->engine(); }

std::string Object::path() const {
  if (!parent()) return details().name;
  return parent()->path() + "/" + details().name;
}

void Object::setActive(bool active) {
  if (standing().activeSelf == active) return;
  standing().activeSelf = active;
  details().world->onActiveChanged(*this);
}

int Object::siblingIndex() const {
  if (!parent()) return 0;
  const auto& siblings = parent()->rest().children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Object::isChildOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

bool Object::setParent(Object* parent, bool keepWorldPlacement) {
  if (parent == this->parent()) return true;
  if (parent && parent->isChildOf(*this)) return false;
  Vec3 p = position();
  Quat q = rotation();
  Vec3 s = lossyScale();
  Object* old = this->parent();
  if (old) {
    auto& siblings = old->rest().children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    old->childrenChanged();
  }
  setParentLink(parent);
  if (parent) {
    parent->rest().children.push_back(this);
    parent->childrenChanged();
  }
  if (keepWorldPlacement) {
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    rest().localScale = {safeDiv(s.x, parentScale.x), safeDiv(s.y, parentScale.y), safeDiv(s.z, parentScale.z)};
    markStale(Staleness::Placement);
    setPositionAndRotation(p, q);
  } else {
    markStale(Staleness::Placement);
  }
  details().world->onParentChanged(*this, old);
  return true;
}

Object* Object::find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    const Object* next = nullptr;
    for (const Object* c : current->rest().children)
      if (c->details().name == segment) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Object*>(current);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent()) o = o->parent();
  return o;
}

// ---- transform

void Object::markStale(Staleness level) {
  if (staleness() >= level) return;  // its descendants are at least as stale already
  setStaleness(level);
  markChildrenStale(level);
}

void Object::markEachStale(const std::vector<Object*>& objects, Staleness level) {
  // A parent with thousands of children (a track's holder) marks them all at each move, and
  // at that count they are out of cache: asking for the lines well ahead lets the misses
  // overlap instead of stalling each mark. Children made in turn lie in turn, two to a
  // line, so one request for every other child covers every line; a short list, which is
  // in cache, asks for nothing.
  constexpr std::size_t Ahead = 32;
  constexpr std::size_t LongList = 1024;
  const std::size_t count = objects.size();
  Object* const* items = objects.data();
  std::size_t i = 0;
  if (count >= LongList)
    for (; i + Ahead < count; i += 2) {
      prefetch(items[i + Ahead], 1, true);
      items[i]->markStale(level);
      items[i + 1]->markStale(level);
    }
  for (; i < count; ++i) items[i]->markStale(level);
}

namespace {

// A rotation with no vector part turns nothing (w is then 1 or -1), and the full placement
// of a point under it and a unit scale is the point itself (up to the sign of a zero).
bool isRotatedOrScaled(Quat rotation, Vec3 scale) {
  return rotation.x != 0 || rotation.y != 0 || rotation.z != 0 || !(scale == Vec3::one());
}

}  // namespace

void Object::refresh() const {
  const Object* parent = this->parent();
  if (parent) {
    if (parent->staleness() != Staleness::Fresh) parent->refresh();
    if (staleness() == Staleness::Placement) {
      Standing& s = standing();
      const Rest& r = rest();
      const Standing& p = parent->standing();
      s.worldRotation = p.worldRotation * r.localRotation;
      s.worldScale = scaled(p.worldScale, r.localScale);
      s.rotatedOrScaled = isRotatedOrScaled(s.worldRotation, s.worldScale);
    }
    worldPosition_ = parent->placePoint(localPosition_);
  } else {
    if (staleness() == Staleness::Placement) {
      Standing& s = standing();
      const Rest& r = rest();
      s.worldRotation = r.localRotation;
      s.worldScale = r.localScale;
      s.rotatedOrScaled = isRotatedOrScaled(s.worldRotation, s.worldScale);
    }
    worldPosition_ = localPosition_;
  }
  setStaleness(Staleness::Fresh);
}

void Object::moveLocally(float x, float y, float z) {
  localPosition_ = {x, y, z};
  if (staleness() != Staleness::Fresh) return;  // the next read refreshes it
  // Fresh, so the parents are fresh too: the world position follows at once from the
  // values in hand, without reading back the fields just written.
  const Object* parent = this->parent();
  worldPosition_ = parent ? parent->placePoint({x, y, z}) : Vec3{x, y, z};
  markChildrenStale(Staleness::Position);
}

void Object::setLocalRotation(Quat q) {
  rest().localRotation = q.normalized();
  markStale(Staleness::Placement);
}

void Object::setLocalScale(Vec3 s) {
  rest().localScale = s;
  markStale(Staleness::Placement);
}

void Object::setPosition(Vec3 p) { setLocalPosition(parent() ? parent()->inverseTransformPoint(p) : p); }

void Object::setRotation(Quat q) {
  setLocalRotation(parent() ? parent()->rotation().inverse() * q : q);
}

void Object::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Object::translate(Vec3 delta, Space space) {
  Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Object::rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = Quat::fromEuler(eulerDegrees);
  if (space == Space::Self) setLocalRotation(rest().localRotation * turn);
  else setRotation(turn * rotation());
}

void Object::rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = Quat::angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(rest().localRotation * turn);
  else setRotation(turn * rotation());
}

void Object::lookAlong(Vec3 direction, Vec3 up) {
  if (direction.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(direction, up));
}

Vec3 Object::transformPoint(Vec3 local) const {
  if (staleness() != Staleness::Fresh) refresh();
  return placePoint(local);
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
  if (staleness() != Staleness::Fresh) refresh();
  const Standing& r = standing();
  Vec3 v = r.worldRotation.inverse() * (world - worldPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, r.worldScale.x), safeDiv(v.y, r.worldScale.y), safeDiv(v.z, r.worldScale.z)};
}

}  // namespace sr
