#include "engine/physics/trigger_events.h"

#include "engine/physics/collider.h"
#include "engine/physics/prefetch.h"

namespace sr {

void TriggerListeners::catchUp(const Object& object, Entry& entry) const {
  const auto& components = object.components();
  for (; entry.seenCount < components.size(); ++entry.seenCount)
    if (hears(*components[entry.seenCount])) entry.listening.push_back(static_cast<std::uint32_t>(entry.seenCount));
}

void notifyTrigger(TriggerListeners& listeners, Collider& listener, Collider& other, TriggerEvent::Kind kind) {
  listeners.forEach(listener.object(), [&](Component& c) {
    if (kind == TriggerEvent::Kind::Enter) c.onTriggerEnter(other);
    else c.onTriggerExit(other);
  });
}

namespace {

// Delivery reads, for each side of an event, the collider, its object (activity, then its
// component list), the list and the components: a chain of misses when the movers of a
// frame's events lie anywhere among 100,000. Each link is asked for a few events ahead of
// the one before it, through live handles only, since handlers may destroy colliders.
void prefetchSide(const ComponentHandle<Collider>& side, int stage) {
  const Collider* c = side.get();
  if (!c) return;
  if (stage == 0) {
    prefetch(c);
    return;
  }
  const Object& o = c->object();
  if (stage == 1) {
    prefetch(&o);
    prefetch(&o.components());
    return;
  }
  if (!o.components().empty()) prefetch(o.components().data());
}

}  // namespace

void deliverTriggerEvents(const TriggerEventList& events, TriggerListeners& listeners) {
  listeners.clear();
  constexpr std::size_t Ahead[3] = {12, 8, 4};  // events ahead for each link of the chain
  const std::size_t n = events.size();
  // Handlers may copy templates whose colliders join the world; those take part from the
  // next step. The list itself is only written by the step, never during delivery.
  for (std::size_t i = 0; i < n; ++i) {
    for (int stage = 0; stage < 3; ++stage) {
      if (i + Ahead[stage] >= n) continue;
      prefetchSide(events[i + Ahead[stage]].first, stage);
      prefetchSide(events[i + Ahead[stage]].second, stage);
    }
    const TriggerEvent& e = events[i];
    Collider* first = e.first.get();
    Collider* second = e.second.get();
    if (!first || !second) continue;
    notifyTrigger(listeners, *first, *second, e.kind);
    first = e.first.get();
    second = e.second.get();
    if (first && second) notifyTrigger(listeners, *second, *first, e.kind);
  }
}

}  // namespace sr
