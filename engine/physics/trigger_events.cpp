#include "engine/physics/trigger_events.h"

#include "engine/physics/collider.h"

namespace sr {

void notifyTrigger(Collider& listener, Collider& other, TriggerEvent::Kind kind) {
  forEachListener(listener.object(), [&](Component& c) {
    if (kind == TriggerEvent::Kind::Enter) c.onTriggerEnter(other);
    else c.onTriggerExit(other);
  });
}

void deliverTriggerEvents(const TriggerEventList& events) {
  // Handlers may copy templates whose colliders join the world; those take part from the
  // next step. The list itself is only written by the step, never during delivery.
  for (const TriggerEvent& e : events) {
    Collider* first = e.first.get();
    Collider* second = e.second.get();
    if (!first || !second) continue;
    notifyTrigger(*first, *second, e.kind);
    first = e.first.get();
    second = e.second.get();
    if (first && second) notifyTrigger(*second, *first, e.kind);
  }
}

}  // namespace sr
