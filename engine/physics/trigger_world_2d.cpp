/*
 * Keeps registered 2D colliders in numbered slots and, in each step, finds the pairs that began to
 * overlap and tells both objects. colliders_, proxies_ and the broadphase share one slot number,
 * which the collider keeps in proxy_. A step erases the contacts of departed colliders, places the
 * present ones, updates the broadphase, releases retired slots and tests pairs. Handlers run last,
 * from the queued enters_, so colliders they add or remove do not disturb the pair search.
 */
#include "engine/physics/trigger_world_2d.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/trigger_events.h"

#include <algorithm>

namespace sr {

TriggerWorld2D::~TriggerWorld2D() {
  // Colliders that outlive the world must not keep a pointer to it.
  for (Collider2D* c : colliders_)
    if (c) c->world_ = nullptr;
}

void TriggerWorld2D::addCollider(Collider2D& collider) {
  // A collider already registered, here or in another world, stays where it is.
  if (collider.world_) return;
  bool reused;
  const std::uint32_t slot = slots_.take(static_cast<std::uint32_t>(colliders_.size()), reused);
  if (reused) {
    colliders_[slot] = &collider;
    proxies_[slot] = Proxy{};
  } else {
    colliders_.push_back(&collider);
    proxies_.emplace_back();
  }
  broadphase_.add(slot);
  collider.world_ = this;
  collider.proxy_ = slot;
  ++colliderCount_;
}

void TriggerWorld2D::removeCollider(Collider2D& collider) {
  if (collider.world_ != this) return;
  const std::uint32_t slot = collider.proxy_;
  colliders_[slot] = nullptr;
  proxies_[slot].dead = true;
  slots_.retire(slot);
  broadphase_.remove(slot);
  collider.world_ = nullptr;
  --colliderCount_;
}

void TriggerWorld2D::step() {
  contacts_.beginStep();
  // Overlaps of colliders that left end without a word (2D has no exit hook).
  if (slots_.anyRetired()) {
    keyScratch_.clear();
    contacts_.forEach([&](std::uint64_t key) {
      if (proxies_[lowerSlot(key)].dead || proxies_[higherSlot(key)].dead) keyScratch_.push_back(key);
    });
    // Erased after the walk, so the table does not change while forEach is going through it.
    for (std::uint64_t key : keyScratch_) contacts_.erase(key);
  }

  const std::size_t n = colliders_.size();
  for (std::size_t slot = 0; slot < n; ++slot) {
    Collider2D* c = colliders_[slot];
    if (!c) continue;
    Phase::Keys& keys = broadphase_.keys(static_cast<std::uint32_t>(slot));
    if (!c->takesPart()) {
      keys.info = 0;
      continue;
    }
    Shape2D& shape = proxies_[slot].shape;
    shape = placeShape2D(*c);
    keys.minKey = shape.minX();
    keys.maxKey = shape.maxX();
    keys.info = SpanInfo::make(true, c->isTrigger, c->layerIndex());
    broadphase_.payload(static_cast<std::uint32_t>(slot)) = {shape.minY(), shape.maxY()};
  }
  broadphase_.update();
  // Contacts naming these slots were erased above, so a new collider can take one without
  // inheriting an old overlap.
  slots_.release([this](std::uint32_t slot) { proxies_[slot].dead = false; });

  enters_.clear();
  broadphase_.forEachPair(layers_, [this](const Phase::Span& a, const Phase::Span& b) { testPair(a, b); });
  // Overlaps not seen this step have ended.
  keyScratch_.clear();
  contacts_.takeUnseen(keyScratch_);

  listeners_.clear();
  for (const Enter& e : enters_) {
    Collider2D* first = e.first.get();
    Collider2D* second = e.second.get();
    if (!first || !second) continue;
    listeners_.forEach(first->object(), [&](Component& c) { c.onTriggerEnter2D(*second); });
    // The first object's handlers may have destroyed either collider, so both handles are looked
    // up again.
    first = e.first.get();
    second = e.second.get();
    if (!first || !second) continue;
    listeners_.forEach(second->object(), [&](Component& c) { c.onTriggerEnter2D(*first); });
  }
}

void TriggerWorld2D::testPair(const Phase::Span& spanA, const Phase::Span& spanB) {
  const RowData& rowA = broadphase_.payload(spanA.slot);
  const RowData& rowB = broadphase_.payload(spanB.slot);
  // The sweep sorts along x, so y is compared here, before the costlier shape test; equal edges
  // pass on as touching.
  if (rowA.maxY < rowB.minY || rowB.maxY < rowA.minY) return;
  const std::uint32_t a = spanA.slot, b = spanB.slot;
  const Shape2D& sa = proxies_[a].shape;
  const Shape2D& sb = proxies_[b].shape;
  if (!shapes2DOverlap(sa, sb)) return;
  const std::uint64_t key = pairKey(a, b);
  // Marking keeps a continuing contact from being taken as unseen at the end of the step; only a
  // new key goes on to queue an enter.
  if (contacts_.markSeen(key)) return;
  contacts_.insert(key);
  Collider2D* ca = colliders_[a];
  Collider2D* cb = colliders_[b];
  // The trigger goes first. If both are triggers the lower slot does, whatever order the sweep
  // gave: a = 5, b = 2 is swapped.
  const bool swap = ca->isTrigger == cb->isTrigger ? b < a : !ca->isTrigger;
  if (swap) std::swap(ca, cb);
  enters_.push_back({ComponentHandle<Collider2D>(ca), ComponentHandle<Collider2D>(cb)});
}

}  // namespace sr
