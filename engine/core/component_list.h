#pragma once
// The components a service walks every frame (the world's per-frame components, animators,
// particle emitters, renderers), in the order they joined. Each member keeps its own place in
// the list, so leaving costs no search: `Place::of(member)` is that index (a small struct of
// the owning service, defined in its .cpp, so the service's header need not include the
// member's).
//
// Leaving during a walk must not move anyone the walk has yet to visit, so remove() leaves a
// hole (a null the walks skip) and compact(), called by the owner between stages, closes the
// holes and renumbers the places. A list that is never walked while members leave may use
// removeSwappingLast() instead, which keeps no holes but changes the order.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sr {

template <class T, class Place>
class ComponentList {
 public:
  // Appends `member`; a walk that took its count before this call does not reach it.
  void add(T& member) {
    Place::of(member) = items_.size();
    items_.push_back(&member);
  }
  // Whether `member` is in the list.
  bool contains(T& member) const {
    const std::size_t slot = Place::of(member);
    return slot < items_.size() && items_[slot] == &member;
  }
  // Leaves a hole where `member` was; nothing when it is not in the list.
  void remove(T& member) {
    if (!contains(member)) return;
    items_[Place::of(member)] = nullptr;
    hasHoles_ = true;
  }
  // Moves the last member into `member`'s place; nothing when it is not in the list.
  void removeSwappingLast(T& member) {
    if (!contains(member)) return;
    T* last = items_.back();
    items_[Place::of(member)] = last;
    Place::of(*last) = Place::of(member);
    items_.pop_back();
  }
  // Closes the holes, keeping the order of the members.
  void compact() {
    if (!hasHoles_) return;
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    for (std::size_t i = 0; i < items_.size(); ++i) Place::of(*items_[i]) = i;
    hasHoles_ = false;
  }

  // Places, holes included; operator[] is null at a hole.
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* operator[](std::size_t i) const { return items_[i]; }
  // Members, holes excluded.
  int memberCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const T* m) { return m != nullptr; }));
  }
  // The places in order, holes included, for walks and for services that hand the list on.
  const std::vector<T*>& places() const { return items_; }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
  bool hasHoles_ = false;
};

}  // namespace sr
