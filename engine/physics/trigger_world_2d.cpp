#include "engine/physics/trigger_world_2d.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/trigger_events.h"

#include <algorithm>

namespace sr {

TriggerWorld2D::~TriggerWorld2D() {
  for (Collider2D* c : colliders_)
    if (c) c->world_ = nullptr;
}

void TriggerWorld2D::addCollider(Collider2D& collider) {
  if (collider.world_) return;
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[slot] = &collider;
    proxies_[slot] = Proxy{};
    spans_[slot] = SpanSource{};
  } else {
    slot = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    proxies_.emplace_back();
    spans_.emplace_back();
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
  deadSlots_.push_back(slot);
  broadphase_.remove(slot);
  collider.world_ = nullptr;
  --colliderCount_;
}

void TriggerWorld2D::step() {
  ++stepNumber_;
  // Overlaps of colliders that left end without a word (2D has no exit hook).
  if (!deadSlots_.empty()) {
    auto& list = contacts_.contacts();
    for (std::size_t i = 0; i < list.size();) {
      const std::uint64_t key = list[i].key;
      if (proxies_[key >> 32].dead || proxies_[key & 0xFFFFFFFFu].dead) contacts_.erase(key);
      else ++i;
    }
  }

  const std::size_t n = colliders_.size();
  for (std::size_t slot = 0; slot < n; ++slot) {
    Collider2D* c = colliders_[slot];
    SpanSource& span = spans_[slot];
    if (!c || !c->takesPart()) {
      span.info = 0;
      continue;
    }
    Shape2D& shape = proxies_[slot].shape;
    shape = placeShape2D(*c);
    span.minKey = shape.minX();
    span.maxKey = shape.maxX();
    span.info = SpanInfo::make(true, c->isTrigger, c->layerIndex());
  }
  broadphase_.update(spans_);
  for (std::uint32_t slot : deadSlots_) {
    proxies_[slot].dead = false;
    freeSlots_.push_back(slot);
  }
  deadSlots_.clear();

  enters_.clear();
  broadphase_.forEachPair(layers_, [this](std::uint32_t a, std::uint32_t b) { testPair(a, b); });
  // Overlaps not seen this step have ended.
  auto& list = contacts_.contacts();
  for (std::size_t i = 0; i < list.size();) {
    if (list[i].seenStep != stepNumber_) contacts_.erase(list[i].key);
    else ++i;
  }

  for (const Enter& e : enters_) {
    Collider2D* first = e.first.get();
    Collider2D* second = e.second.get();
    if (!first || !second) continue;
    forEachListener(first->object(), [&](Component& c) { c.onTriggerEnter2D(*second); });
    first = e.first.get();
    second = e.second.get();
    if (!first || !second) continue;
    forEachListener(second->object(), [&](Component& c) { c.onTriggerEnter2D(*first); });
  }
}

void TriggerWorld2D::testPair(std::uint32_t a, std::uint32_t b) {
  const Shape2D& sa = proxies_[a].shape;
  const Shape2D& sb = proxies_[b].shape;
  if (sa.maxY() < sb.minY() || sb.maxY() < sa.minY()) return;
  if (!shapes2DOverlap(sa, sb)) return;
  const std::uint64_t key = pairKey(a, b);
  if (ContactTable::Contact* contact = contacts_.find(key)) {
    contact->seenStep = stepNumber_;
    return;
  }
  contacts_.insert(key, stepNumber_);
  Collider2D* ca = colliders_[a];
  Collider2D* cb = colliders_[b];
  const bool swap = ca->isTrigger == cb->isTrigger ? b < a : !ca->isTrigger;
  if (swap) std::swap(ca, cb);
  enters_.push_back({ComponentHandle<Collider2D>(ca), ComponentHandle<Collider2D>(cb)});
}

}  // namespace sr
