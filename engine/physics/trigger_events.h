#pragma once
// Trigger events: the contacts a physics step found, kept as handles until the step has
// finished its tests, then delivered to the components of the objects (the rule of the
// frame: events raised in a stage are delivered after it). Used by the 3D physics world and
// the 2D trigger world.

#include "engine/core/component.h"

#include <cstdint>
#include <vector>

namespace sr {

class Collider;

struct TriggerEvent {
  enum class Kind : std::uint8_t { Enter, Exit };
  ComponentHandle<Collider> first;   // told first: the trigger of the pair
  ComponentHandle<Collider> second;
  Kind kind = Kind::Enter;
};

using TriggerEventList = std::vector<TriggerEvent>;

// Calls `hook(component)` for every created, enabled component of `object`, in their order,
// while the object is active and not being destroyed; stops as soon as a hook hides or
// destroys it. Components added by a hook are called too.
template <class Hook>
void forEachListener(Object& object, Hook&& hook) {
  auto listening = [&] { return object.activeInHierarchy() && !object.destroyPending(); };
  for (std::size_t i = 0; listening() && i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.created() && c.enabled()) hook(c);
  }
}

// Tells the components of `listener`'s object that `other` entered or left.
void notifyTrigger(Collider& listener, Collider& other, TriggerEvent::Kind kind);

// Delivers each event whose colliders both still exist: to the first collider's object,
// then to the second's.
void deliverTriggerEvents(const TriggerEventList& events);

}  // namespace sr
