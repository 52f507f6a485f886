#pragma once
// The class-wide instance of a manager (`GameManager::instance`, the loader, the audio
// manager), kept per engine so that two engines in one test do not share them. Two rules:
//
// - A per-level manager registers itself when created, but only when no live instance is
//   registered; one destroyed with its scene counts as none. A second live copy does not
//   replace the first and is not removed.
// - A survivor (loader, audio, preferences) that finds a live instance destroys its own
//   whole object; otherwise it registers and its object survives scene loads.

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <typeindex>
#include <unordered_map>

namespace sr {

class InstanceRegistry {
 public:
  // The registered live instance of T, or nullptr.
  template <class T>
  T* get() const {
    auto it = instances_.find(typeid(T));
    if (it == instances_.end()) return nullptr;
    return static_cast<T*>(it->second.get());
  }

  // The per-level rule. Returns true when `self` is now the instance.
  template <class T>
  bool registerIfVacant(T& self) {
    if (get<T>()) return get<T>() == &self;
    instances_[typeid(T)] = ComponentHandle<Component>(&self);
    return true;
  }

  // The survivor rule. Returns false when `self` found another live instance and destroyed
  // its own object (the caller then does nothing more).
  template <class T>
  bool claimSurvivor(T& self) {
    T* existing = get<T>();
    if (existing && existing != &self) {
      self.object().world().destroy(self.object());
      return false;
    }
    instances_[typeid(T)] = ComponentHandle<Component>(&self);
    self.object().world().markSurvivesLoads(self.object());
    return true;
  }

  template <class T>
  void unregister(T& self) {
    if (get<T>() == &self) instances_.erase(typeid(T));
  }

 private:
  std::unordered_map<std::type_index, ComponentHandle<Component>> instances_;
};

}  // namespace sr
