#include "engine/physics/trigger_events.h"

#include "engine/physics/collider.h"
#include "engine/core/prefetch.h"

#include <algorithm>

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

// Delivery reads, for each side of an event, the handle's slot in the world, the collider,
// its object (activity, then its component list), the list and the components: a chain of
// misses when the movers of a step's events lie anywhere among 100,000. Asked for one event
// at a time, the links of a chain wait for each other. So the events go in batches, and
// before a batch is delivered its chains are walked link by link across the whole batch:
// each pass reads only what the pass before asked for, and the batch's misses of one link
// overlap. The passes run before any handler of the batch does, so every pointer they
// follow is live while they follow it; delivery itself checks the handles again.
constexpr std::size_t BatchEvents = 32;

void bringBatchIntoCache(const TriggerEvent* events, std::size_t count) {
  const Collider* colliders[2 * BatchEvents];
  const Object* objects[2 * BatchEvents];
  std::size_t sides = 0;
  for (std::size_t i = 0; i < count; ++i) {
    for (const ComponentHandle<Collider>* side : {&events[i].first, &events[i].second}) {
      const Collider* c = side->get();
      if (!c) continue;
      // The component's own fields (object, type, switches) lie in its first 64 bytes,
      // which need not be aligned to a line.
      prefetch(c);
      prefetch(reinterpret_cast<const char*>(c) + 63);
      colliders[sides++] = c;
    }
  }
  for (std::size_t k = 0; k < sides; ++k) {
    objects[k] = &colliders[k]->object();
    objects[k]->prefetchPlacement();
  }
  for (std::size_t k = 0; k < sides; ++k) prefetch(&objects[k]->components());
  for (std::size_t k = 0; k < sides; ++k)
    if (!objects[k]->components().empty()) prefetch(objects[k]->components().data());
}

}  // namespace

void deliverTriggerEvents(const TriggerEventList& events, TriggerListeners& listeners) {
  listeners.clear();
  const std::size_t n = events.size();
  // Handlers may copy templates whose colliders join the world; those take part from the
  // next step. The list itself is only written by the step, never during delivery.
  for (std::size_t begin = 0; begin < n; begin += BatchEvents) {
    const std::size_t end = std::min(n, begin + BatchEvents);
    // The next batch's first links, asked for now, are in by the time its own passes run.
    for (std::size_t i = end; i < std::min(n, end + BatchEvents); ++i) {
      events[i].first.prefetch();
      events[i].second.prefetch();
    }
    bringBatchIntoCache(events.data() + begin, end - begin);
    for (std::size_t i = begin; i < end; ++i) {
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
}

}  // namespace sr
