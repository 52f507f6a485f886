#include "engine/physics/physics_world.h"

#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cassert>

namespace sr {

namespace {

std::uint32_t firstSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t secondSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

}  // namespace

PhysicsWorld::PhysicsWorld(const Clock& clock) : clock_(clock) {}

PhysicsWorld::~PhysicsWorld() {
  // The world of objects closes first (the engine's order); anything still here only loses
  // its way back.
  for (Collider* c : colliders_)
    if (c) c->physics_ = nullptr;
  for (PhysicsBody* b : bodies_) b->physics_ = nullptr;
}

// ---- registration

void PhysicsWorld::addCollider(Collider& collider) {
  if (collider.physics_) return;
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[slot] = &collider;
    proxies_[slot] = Proxy{};
    shapes_[slot] = WorldShape{};
    spans_[slot] = SpanSource{};
  } else {
    slot = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    proxies_.emplace_back();
    shapes_.emplace_back();
    spans_.emplace_back();
  }
  broadphase_.add(slot);
  collider.physics_ = this;
  collider.proxy_ = slot;
  ++colliderCount_;
}

void PhysicsWorld::removeCollider(Collider& collider, bool reportExits) {
  if (collider.physics_ != this) return;
  const std::uint32_t slot = collider.proxy_;
  assert(colliders_[slot] == &collider);

  if (reportExits && proxies_[slot].contactCount > 0) {
    // End its contacts now, while the collider is whole: no later step will see it leave.
    partnerScratch_.clear();
    auto& list = contacts_.contacts();
    for (std::size_t i = 0; i < list.size();) {
      const std::uint64_t key = list[i].key;
      const std::uint32_t a = firstSlot(key), b = secondSlot(key);
      if (a != slot && b != slot) {
        ++i;
        continue;
      }
      const std::uint32_t partner = a == slot ? b : a;
      partnerScratch_.push_back(partner);
      --proxies_[partner].contactCount;
      contacts_.erase(key);  // the last contact moves to i
    }
    proxies_[slot].contactCount = 0;
    // The handles keep a partner that is itself destroyed by an earlier exit out of reach.
    ComponentHandle<Collider> leaving(&collider);
    for (std::uint32_t partner : partnerScratch_) {
      ComponentHandle<Collider> other(colliders_[partner]);
      if (other && leaving) notifyTrigger(*other, *leaving, TriggerEvent::Kind::Exit);
    }
  }

  // Exit handlers may have added colliders; the proxies may have moved.
  Proxy& left = proxies_[slot];
  colliders_[slot] = nullptr;
  left.dead = true;
  if (left.contactCount > 0) deadHaveContacts_ = true;
  deadSlots_.push_back(slot);
  broadphase_.remove(slot);
  collider.physics_ = nullptr;
  --colliderCount_;
}

void PhysicsWorld::markTeleported(Collider& collider) {
  if (collider.physics_ == this) proxies_[collider.proxy_].teleported = true;
}

void PhysicsWorld::addBody(PhysicsBody& body) {
  if (body.physics_) return;
  bodies_.push_back(&body);
  body.physics_ = this;
}

void PhysicsWorld::removeBody(PhysicsBody& body) {
  if (body.physics_ != this) return;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  body.physics_ = nullptr;
}

// ---- the step

void PhysicsWorld::step() {
  ++stepNumber_;
  purgeDeadContacts();
  integrateBodies(clock_.deltaTime());
  placeColliders();
  broadphase_.update(spans_);
  // The broadphase has let go of the dead slots; they may be reused from now on.
  for (std::uint32_t slot : deadSlots_) {
    proxies_[slot].dead = false;
    freeSlots_.push_back(slot);
  }
  deadSlots_.clear();

  exits_.clear();
  enters_.clear();
  candidatePairs_ = 0;
  broadphase_.forEachPair(layers_, [this](std::uint32_t a, std::uint32_t b) { testPair(a, b); });
  endUnseenContacts();

  deliverTriggerEvents(exits_);
  deliverTriggerEvents(enters_);
}

void PhysicsWorld::purgeDeadContacts() {
  // Contacts of colliders that left without telling anyone (the engine closing, or a
  // collider freed before it was destroyed in play) go without events.
  if (!deadHaveContacts_) return;
  deadHaveContacts_ = false;
  auto& list = contacts_.contacts();
  for (std::size_t i = 0; i < list.size();) {
    const std::uint64_t key = list[i].key;
    const std::uint32_t a = firstSlot(key), b = secondSlot(key);
    if (!proxies_[a].dead && !proxies_[b].dead) {
      ++i;
      continue;
    }
    --proxies_[a].contactCount;
    --proxies_[b].contactCount;
    contacts_.erase(key);
  }
}

void PhysicsWorld::placeColliders() {
  // The hot loop: one pass over the slots, writing the proxies and the broadphase's spans.
  const std::size_t n = colliders_.size();
  for (std::size_t slot = 0; slot < n; ++slot) {
    Collider* c = colliders_[slot];
    Proxy& p = proxies_[slot];
    SpanSource& span = spans_[slot];
    if (!c || !c->takesPart()) {
      p.tookPart = false;
      span.info = 0;  // keeps its keys, so the order barely changes when it comes back
      continue;
    }
    WorldShape& shape = shapes_[slot];
    const Vec3 previousCentre = shape.centre;
    shape = placeShape(*c);
    p.move = p.tookPart && !p.teleported ? shape.centre - previousCentre : Vec3{};
    p.bounds = shape.bounds();
    p.alignedBox = shape.kind == ShapeKind::Box && shape.axisAligned;
    p.tookPart = true;
    p.teleported = false;
    const Aabb swept = p.swept();
    span.minKey = swept.min.z;
    span.maxKey = swept.max.z;
    span.info = SpanInfo::make(true, c->isTrigger, c->layerIndex());
  }
}

void PhysicsWorld::testPair(std::uint32_t a, std::uint32_t b) {
  ++candidatePairs_;
  const Proxy& pa = proxies_[a];
  const Proxy& pb = proxies_[b];
  if (!pa.swept().overlapsXY(pb.swept())) return;
  bool atEnd, touched;
  if (pa.alignedBox && pb.alignedBox) {
    // The common case on the track, decided on the bounds alone.
    atEnd = pa.bounds.overlaps(pb.bounds);
    touched = atEnd || boxesTouchedDuringMove(pa.bounds, pa.move, pb.bounds, pb.move);
  } else {
    const WorldShape& sa = shapes_[a];
    const WorldShape& sb = shapes_[b];
    atEnd = shapesOverlap(sa, sb);
    touched = atEnd || shapesTouchedDuringMove(sa, pa.move, sb, pb.move);
  }
  if (!touched) return;

  const std::uint64_t key = pairKey(a, b);
  ContactTable::Contact* contact = contacts_.find(key);
  if (atEnd) {
    if (contact) {
      contact->seenStep = stepNumber_;
    } else {
      beginContact(a, b);
      enters_.push_back(eventFor(a, b, TriggerEvent::Kind::Enter));
    }
  } else if (!contact) {
    // Touched only on the way: in and out within the step.
    enters_.push_back(eventFor(a, b, TriggerEvent::Kind::Enter));
    enters_.push_back(eventFor(a, b, TriggerEvent::Kind::Exit));
  }
  // A contact that was on and only touched on the way out stays unseen: it ends below.
}

void PhysicsWorld::beginContact(std::uint32_t a, std::uint32_t b) {
  contacts_.insert(pairKey(a, b), stepNumber_);
  ++proxies_[a].contactCount;
  ++proxies_[b].contactCount;
}

void PhysicsWorld::endUnseenContacts() {
  auto& list = contacts_.contacts();
  for (std::size_t i = 0; i < list.size();) {
    if (list[i].seenStep == stepNumber_) {
      ++i;
      continue;
    }
    endContact(i);  // the last contact moves to i
  }
}

void PhysicsWorld::endContact(std::size_t contactIndex) {
  const std::uint64_t key = contacts_.contacts()[contactIndex].key;
  const std::uint32_t a = firstSlot(key), b = secondSlot(key);
  exits_.push_back(eventFor(a, b, TriggerEvent::Kind::Exit));
  --proxies_[a].contactCount;
  --proxies_[b].contactCount;
  contacts_.erase(key);
}

TriggerEvent PhysicsWorld::eventFor(std::uint32_t a, std::uint32_t b, TriggerEvent::Kind kind) const {
  Collider* ca = colliders_[a];
  Collider* cb = colliders_[b];
  // The trigger hears first; between two triggers, the lower slot.
  const bool swap = ca->isTrigger == cb->isTrigger ? b < a : !ca->isTrigger;
  if (swap) std::swap(ca, cb);
  return {ComponentHandle<Collider>(ca), ComponentHandle<Collider>(cb), kind};
}

}  // namespace sr
