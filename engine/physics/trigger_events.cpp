#include "engine/physics/trigger_events.h"

#include "engine/physics/collider.h"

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

void deliverTriggerEvents(const TriggerEventList& events, TriggerListeners& listeners) {
  listeners.clear();
  // Handlers may copy templates whose colliders join the world; those take part from the
  // next step. The list itself is only written by the step, never during delivery.
  for (const TriggerEvent& e : events) {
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
