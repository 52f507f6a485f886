#include "engine/physics/physics_world.h"

#include "engine/core/clock.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cassert>

namespace sr {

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
  bool reused;
  const std::uint32_t slot = slots_.take(static_cast<std::uint32_t>(colliders_.size()), reused);
  if (reused) {
    colliders_[slot] = &collider;
    handles_[slot] = ComponentHandle<Collider>(&collider);
    proxies_[slot] = Proxy{};
    shapes_[slot] = WorldShape{};
  } else {
    colliders_.push_back(&collider);
    handles_.emplace_back(&collider);
    proxies_.emplace_back();
    shapes_.emplace_back();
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
    takeContacts([slot](std::uint64_t key) { return lowerSlot(key) == slot || higherSlot(key) == slot; });
    // The handles keep a partner that is itself destroyed by an earlier exit out of reach.
    ComponentHandle<Collider> leaving(&collider);
    // A list of its own: this may run inside a step's delivery (a handler switching a
    // collider off), or between frames, after objects were freed.
    TriggerListeners listeners(TriggerListeners::Hooks::Space3D);
    for (std::uint64_t key : keyScratch_) {
      const std::uint32_t partner = lowerSlot(key) == slot ? higherSlot(key) : lowerSlot(key);
      ComponentHandle<Collider> other(colliders_[partner]);
      if (other && leaving) notifyTrigger(listeners, *other, *leaving, TriggerEvent::Kind::Exit);
    }
  }

  // Exit handlers may have added colliders; the proxies may have moved.
  Proxy& left = proxies_[slot];
  colliders_[slot] = nullptr;
  handles_[slot] = ComponentHandle<Collider>();
  left.dead = true;
  if (left.contactCount > 0) deadHaveContacts_ = true;
  slots_.retire(slot);
  broadphase_.remove(slot);
  collider.physics_ = nullptr;
  --colliderCount_;
}

void PhysicsWorld::markTeleported(Collider& collider) {
  if (collider.physics_ == this) broadphase_.keys(collider.proxy_).info |= Teleported;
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
  contacts_.beginStep();
  purgeDeadContacts();
  integrateBodies(clock_.deltaTime());
  placeColliders();
  broadphase_.update();
  // The broadphase has let go of the dead slots; they may be reused from now on.
  slots_.release([this](std::uint32_t slot) { proxies_[slot].dead = false; });

  exits_.clear();
  enters_.clear();
  touches_.clear();
  candidates_.clear();
  broadphase_.forEachPair(layers_, [this](const Phase::Span& a, const Phase::Span& b) {
    candidates_.push_back({a.slot, b.slot, (a.info & AlignedBox) != 0, (b.info & AlignedBox) != 0});
  });
  testCandidates();
  resolveTouches();
  endUnseenContacts();

  deliverTriggerEvents(exits_, listeners_);
  deliverTriggerEvents(enters_, listeners_);
}

void PhysicsWorld::purgeDeadContacts() {
  // Contacts of colliders that left without telling anyone (the engine closing, or a
  // collider freed before it was destroyed in play) go without events.
  if (!deadHaveContacts_) return;
  deadHaveContacts_ = false;
  takeContacts([this](std::uint64_t key) { return proxies_[lowerSlot(key)].dead || proxies_[higherSlot(key)].dead; });
}

template <class Involves>
void PhysicsWorld::takeContacts(Involves&& involves) {
  keyScratch_.clear();
  contacts_.forEach([&](std::uint64_t key) {
    if (involves(key)) keyScratch_.push_back(key);
  });
  for (std::uint64_t key : keyScratch_) {
    --proxies_[lowerSlot(key)].contactCount;
    --proxies_[higherSlot(key)].contactCount;
    contacts_.erase(key);
  }
}

void PhysicsWorld::placeColliders() {
  // The hot loop: one pass over the slots, writing the broadphase's keys and payloads, all
  // by slot. A collider's own lines are prefetched ahead, its object's
  // (whose address the collider holds) later, once the collider is in cache.
  const std::size_t n = colliders_.size();
  constexpr std::size_t Ahead = 16;  // slots: enough to hide a miss behind the work of the others
  for (std::size_t slot = 0; slot < n; ++slot) {
    if (slot + 2 * Ahead < n && colliders_[slot + 2 * Ahead]) prefetch(colliders_[slot + 2 * Ahead], 2);
    if (slot + Ahead < n && colliders_[slot + Ahead]) colliders_[slot + Ahead]->object().prefetchPlacement();
    Collider* c = colliders_[slot];
    if (!c) continue;  // a free slot, or one whose span is leaving
    Phase::Keys& keys = broadphase_.keys(static_cast<std::uint32_t>(slot));
    // What the last step wrote, and whether the collider was put somewhere since.
    const bool tookPart = (keys.info & SpanInfo::TakesPart) != 0;
    const bool teleported = (keys.info & Teleported) != 0;
    if (!c->takesPart()) {
      // Keeps its keys, so the order barely changes when it comes back, and says whether it
      // is a trigger for the exits of its contacts.
      keys.info = SpanInfo::make(false, c->isTrigger, 0);
      continue;
    }
    PairData& data = broadphase_.payload(static_cast<std::uint32_t>(slot));
    Vec3 centre;
    bool alignedBox = placeUnturnedBox(*c, centre, data.extent);
    if (!alignedBox) {
      const WorldShape shape = placeShape(*c);
      alignedBox = shape.kind == ShapeKind::Box && shape.axisAligned;
      // An aligned box is its bounds; only the other shapes are kept for the narrow tests.
      if (!alignedBox) shapes_[slot] = shape;
      centre = shape.centre;
      data.extent = shape.extent();
    }
    data.move = tookPart && !teleported ? centre - data.centre : Vec3{};
    data.centre = centre;
    const Aabb swept = data.swept();
    keys.minKey = swept.min.z;
    keys.maxKey = swept.max.z;
    keys.info = SpanInfo::make(true, c->isTrigger, c->layerIndex(), alignedBox);
  }
}

WorldShape PhysicsWorld::shapeOf(std::uint32_t slot, bool alignedBox) const {
  if (!alignedBox) return shapes_[slot];
  const Aabb bounds = broadphase_.payload(slot).bounds();
  WorldShape box;
  box.kind = ShapeKind::Box;
  box.centre = bounds.centre();
  box.half = (bounds.max - bounds.min) * 0.5f;
  return box;
}

void PhysicsWorld::testCandidates() {
  // Apart from the sweep, so that the payloads, which lie by slot while the sweep goes in
  // axis order, can be prefetched ahead: far enough that a miss to memory on a busy machine
  // is over by the time the pair comes up.
  constexpr std::size_t Ahead = 48;
  const std::size_t n = candidates_.size();
  candidatePairs_ = static_cast<int>(n);
  // A payload may straddle two lines: ask for both ends.
  auto prefetchPayload = [this](std::uint32_t slot) {
    const PairData* data = &broadphase_.payload(slot);
    prefetch(data);
    prefetch(reinterpret_cast<const char*>(data + 1) - 1);
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (i + Ahead < n) {
      prefetchPayload(candidates_[i + Ahead].a);
      prefetchPayload(candidates_[i + Ahead].b);
    }
    testPair(candidates_[i]);
  }
}

void PhysicsWorld::testPair(const Candidate& pair) {
  const std::uint32_t a = pair.a, b = pair.b;
  const PairData& pa = broadphase_.payload(a);
  const PairData& pb = broadphase_.payload(b);
  const Aabb boundsA = pa.bounds(), boundsB = pb.bounds();
  if (!boundsA.unionWithMoved(-pa.move).overlapsXY(boundsB.unionWithMoved(-pb.move))) return;
  bool atEnd, touched;
  if (pair.alignedA && pair.alignedB) {
    // The common case on the track, decided on the bounds alone.
    atEnd = boundsA.overlaps(boundsB);
    touched = atEnd || boxesTouchedDuringMove(boundsA, pa.move, boundsB, pb.move);
  } else {
    const WorldShape shapeA = shapeOf(a, pair.alignedA);
    const WorldShape shapeB = shapeOf(b, pair.alignedB);
    atEnd = shapesOverlap(shapeA, shapeB);
    touched = atEnd || shapesTouchedDuringMove(shapeA, pa.move, shapeB, pb.move);
  }
  if (touched) touches_.push_back({pairKey(a, b), atEnd});
}

void PhysicsWorld::resolveTouches() {
  // Apart from the narrow tests, so that the contact look-ups, scattered over the table,
  // can be prefetched ahead. The look-ups go first; the pairs they did not find, a few in a
  // hundred on the track, then begin in sweep order, with their colliders' lines asked for
  // ahead. Inserting after all the look-ups leaves the table as inserting in between would:
  // a look-up changes nothing, and each pair comes once.
  constexpr std::size_t Ahead = 32;
  const std::size_t n = touches_.size();
  freshTouches_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + Ahead < n) contacts_.prefetchEntry(touches_[i + Ahead].key);
    const Touch t = touches_[i];
    // A contact that was on and only touched on the way out stays unseen: it ends below.
    if (t.atEnd ? !contacts_.markSeen(t.key) : !contacts_.contains(t.key)) freshTouches_.push_back(t);
  }
  constexpr std::size_t FreshAhead = 16;
  const std::size_t fresh = freshTouches_.size();
  for (std::size_t i = 0; i < fresh; ++i) {
    if (i + FreshAhead < fresh) prefetchSides(freshTouches_[i + FreshAhead].key);
    const Touch t = freshTouches_[i];
    if (t.atEnd) {
      beginContact(lowerSlot(t.key), higherSlot(t.key));
      enters_.push_back(eventFor(t.key, TriggerEvent::Kind::Enter));
    } else {
      // Touched only on the way: in and out within the step.
      enters_.push_back(eventFor(t.key, TriggerEvent::Kind::Enter));
      enters_.push_back(eventFor(t.key, TriggerEvent::Kind::Exit));
    }
  }
}

void PhysicsWorld::beginContact(std::uint32_t a, std::uint32_t b) {
  contacts_.insert(pairKey(a, b));
  ++proxies_[a].contactCount;
  ++proxies_[b].contactCount;
}

void PhysicsWorld::prefetchSides(std::uint64_t key) const {
  for (const std::uint32_t slot : {lowerSlot(key), higherSlot(key)}) {
    prefetch(&proxies_[slot]);
    prefetch(&handles_[slot]);
    prefetch(&broadphase_.keys(slot));
  }
}

void PhysicsWorld::endUnseenContacts() {
  keyScratch_.clear();
  contacts_.takeUnseen(keyScratch_);
  // Their sides lie anywhere: ask ahead, as for the contacts that began.
  constexpr std::size_t Ahead = 16;
  const std::size_t n = keyScratch_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + Ahead < n) prefetchSides(keyScratch_[i + Ahead]);
    const std::uint64_t key = keyScratch_[i];
    exits_.push_back(eventFor(key, TriggerEvent::Kind::Exit));
    --proxies_[lowerSlot(key)].contactCount;
    --proxies_[higherSlot(key)].contactCount;
  }
}

TriggerEvent PhysicsWorld::eventFor(std::uint64_t key, TriggerEvent::Kind kind) const {
  // Read from the step's own arrays, not the colliders and objects: with many movers those
  // lie anywhere, and a step makes thousands of events. The keys were written by this step.
  const std::uint32_t a = lowerSlot(key), b = higherSlot(key);
  const bool triggerA = (broadphase_.keys(a).info & SpanInfo::Trigger) != 0;
  const bool triggerB = (broadphase_.keys(b).info & SpanInfo::Trigger) != 0;
  // The trigger hears first; between two triggers, the lower slot (a).
  if (triggerB && !triggerA) return {handles_[b], handles_[a], kind};
  return {handles_[a], handles_[b], kind};
}

}  // namespace sr
