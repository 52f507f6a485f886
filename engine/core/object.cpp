#include "engine/core/object.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

#include <algorithm>

namespace sr {

// Out of line so that a file which includes only object.h can resolve handles.
ObjectHandle::ObjectHandle(const Object* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->id() : ObjectId{}) {}

Object* ObjectHandle::get() const { return world_ ? world_->resolve(id_) : nullptr; }

Object::~Object() = default;

Object::Details::Details(World& owner, ObjectId slotId, std::string objectName)
    : world(&owner), id(slotId), name(std::move(objectName)) {}

Object::Details::~Details() = default;

Engine& Object::engine() const { return details_->world->engine(); }

std::string Object::path() const {
  if (!parent_) return details_->name;
  return parent_->path() + "/" + details_->name;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  details_->world->onActiveChanged(*this);
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

bool Object::isChildOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

bool Object::setParent(Object* parent, bool keepWorldPlacement) {
  if (parent == parent_) return true;
  if (parent && parent->isChildOf(*this)) return false;
  Vec3 p = position();
  Quat q = rotation();
  Vec3 s = lossyScale();
  Object* old = parent_;
  if (old) old->children_.erase(std::find(old->children_.begin(), old->children_.end(), this));
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (keepWorldPlacement) {
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(s.x, parentScale.x), safeDiv(s.y, parentScale.y), safeDiv(s.z, parentScale.z)};
    markStale(Staleness::Placement);
    setPositionAndRotation(p, q);
  } else {
    markStale(Staleness::Placement);
  }
  details_->world->onParentChanged(*this, old);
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
    for (const Object* c : current->children_)
      if (c->details_->name == segment) {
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
  while (o->parent_) o = o->parent_;
  return o;
}

// ---- transform

void Object::markStale(Staleness level) {
  if (stale_ >= level) return;  // its descendants are at least as stale already
  stale_ = level;
  markChildrenStale(level);
}

void Object::refresh() const {
  if (parent_) {
    if (parent_->stale_ != Staleness::Fresh) parent_->refresh();
    if (stale_ == Staleness::Placement) {
      worldRotation_ = parent_->worldRotation_ * localRotation_;
      worldScale_ = scaled(parent_->worldScale_, localScale_);
    }
    worldPosition_ = parent_->placePoint(localPosition_);
  } else {
    if (stale_ == Staleness::Placement) {
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    }
    worldPosition_ = localPosition_;
  }
  stale_ = Staleness::Fresh;
}

void Object::moveLocally(float x, float y, float z) {
  localPosition_ = {x, y, z};
  if (stale_ != Staleness::Fresh) return;  // the next read refreshes it
  // Fresh, so the parents are fresh too: the world position follows at once from the
  // values in hand, without reading back the fields just written.
  worldPosition_ = parent_ ? parent_->placePoint({x, y, z}) : Vec3{x, y, z};
  markChildrenStale(Staleness::Position);
}

void Object::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  markStale(Staleness::Placement);
}

void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  markStale(Staleness::Placement);
}

void Object::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Object::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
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
  if (space == Space::Self) setLocalRotation(localRotation_ * turn);
  else setRotation(turn * rotation());
}

void Object::rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = Quat::angleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(localRotation_ * turn);
  else setRotation(turn * rotation());
}

void Object::lookAlong(Vec3 direction, Vec3 up) {
  if (direction.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(direction, up));
}

Vec3 Object::transformPoint(Vec3 local) const {
  if (stale_ != Staleness::Fresh) refresh();
  return placePoint(local);
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
  if (stale_ != Staleness::Fresh) refresh();
  Vec3 v = worldRotation_.inverse() * (world - worldPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, worldScale_.x), safeDiv(v.y, worldScale_.y), safeDiv(v.z, worldScale_.z)};
}

}  // namespace sr
