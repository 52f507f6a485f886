#pragma once
// Trigger events: the contacts a physics step found, kept as handles until the step has
// finished its tests, then delivered to the components of the objects (the rule of the
// frame: events raised in a stage are delivered after it). Used by the 3D physics world and
// the 2D trigger world.

#include "engine/core/component.h"

#include <cstdint>
#include <unordered_map>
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

// Which components of an object hear trigger events: those whose type has its own trigger
// hooks (TypeInfo::hearsTriggers, hearsTriggers2D). An object of a few components is simply
// walked. A crowded one (a fuzzed scene put 1,200 colliders on one object, and every contact
// walked them all) has its list worked out once per delivery and then only extended, as an
// object's components are only ever appended: one look-up per event. A delivery clears it
// first, as objects freed since the last may have left their addresses to new ones.
class TriggerListeners {
 public:
  enum class Hooks : std::uint8_t { Space3D, Screen2D };
  explicit TriggerListeners(Hooks hooks) : hooks_(hooks) {}

  // Forgets every object; call before each delivery.
  void clear() { byObject_.clear(); }

  // Calls `hook(component)` for every created, enabled listening component of `object`, in
  // their order, while the object is active and not being destroyed; stops as soon as a
  // hook hides or destroys it. Listening components added by a hook are called too.
  template <class Hook>
  void forEach(Object& object, Hook&& hook);

 private:
  // Up to this many components an object is walked; the usual object then costs no look-up
  // and the steady frame allocates nothing.
  static constexpr std::size_t WalkedComponentCount = 16;

  struct Entry {
    std::size_t seenCount = 0;             // components looked at so far
    std::vector<std::uint32_t> listening;  // their indices among the object's components
  };
  bool hears(const Component& c) const {
    return hooks_ == Hooks::Space3D ? c.type().hearsTriggers : c.type().hearsTriggers2D;
  }
  // Adds the object's components appended since the entry last looked.
  void catchUp(const Object& object, Entry& entry) const;

  Hooks hooks_;
  // Entries stay where they are as others are added, so a hook may deliver to other objects.
  std::unordered_map<const Object*, Entry> byObject_;
};

template <class Hook>
void TriggerListeners::forEach(Object& object, Hook&& hook) {
  auto listening = [&] { return object.activeInHierarchy() && !object.destroyPending(); };
  if (object.components().size() <= WalkedComponentCount) {
    for (std::size_t i = 0; listening() && i < object.components().size(); ++i) {
      Component& c = *object.components()[i];
      if (hears(c) && c.created() && c.enabled()) hook(c);
    }
    return;
  }
  Entry& entry = byObject_[&object];
  for (std::size_t i = 0; listening(); ++i) {
    catchUp(object, entry);
    if (i >= entry.listening.size()) return;
    Component& c = *object.components()[entry.listening[i]];
    if (c.created() && c.enabled()) hook(c);
  }
}

// Tells the listening components of `listener`'s object that `other` entered or left.
void notifyTrigger(TriggerListeners& listeners, Collider& listener, Collider& other, TriggerEvent::Kind kind);

// Delivers each event whose colliders both still exist: to the first collider's object,
// then to the second's. Clears `listeners` first.
void deliverTriggerEvents(const TriggerEventList& events, TriggerListeners& listeners);

}  // namespace sr
