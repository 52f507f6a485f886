#pragma once
// The components that run one per-frame hook now (started, enabled, on an active object, and
// of a type that has the hook), in the order they were created. The world adds and removes
// them as they start, are enabled, disabled and destroyed, so a frame's walk visits exactly
// the work it has, checking nothing. `Place::of(member)` is the member's index in the list
// and `Place::order(member)` its creation order (a small struct of the owning service).
//
// A walk takes its count first; a member that joins during the walk is not reached by it. A
// member that leaves during the walk leaves a hole (a null the walk skips). A member joining
// in order (after the last) is appended; one that joins out of order (a re-enabled one)
// waits, and settle(), called by the owner between walks, closes the holes and merges the
// waiting members into their places.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sr {

template <class T, class Place>
class HookList {
 public:
  // Places are 32 bits, so that they take little of the member's record.
  static constexpr std::uint32_t Absent = static_cast<std::uint32_t>(-1);
  static constexpr std::uint32_t Waiting = static_cast<std::uint32_t>(-2);

  bool contains(T& member) const {
    const std::uint32_t place = Place::of(member);
    return place == Waiting || (place < items_.size() && items_[place] == &member);
  }
  void add(T& member) {
    if (contains(member)) return;
    if (waiting_.empty() && (items_.empty() || (items_.back() && Place::order(*items_.back()) < Place::order(member)))) {
      Place::of(member) = static_cast<std::uint32_t>(items_.size());
      items_.push_back(&member);
    } else {
      Place::of(member) = Waiting;
      waiting_.push_back(&member);
    }
  }
  void remove(T& member) {
    const std::uint32_t place = Place::of(member);
    if (place == Waiting) {
      waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &member));
    } else if (place < items_.size() && items_[place] == &member) {
      items_[place] = nullptr;
      hasHoles_ = true;
    }
    Place::of(member) = Absent;
  }
  // Closes the holes and puts the waiting members in their places. Not during a walk.
  void settle() {
    if (!hasHoles_ && waiting_.empty()) return;
    if (hasHoles_) items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    if (!waiting_.empty()) {
      auto earlier = [](const T* a, const T* b) { return Place::order(*a) < Place::order(*b); };
      std::sort(waiting_.begin(), waiting_.end(), earlier);
      const auto joined = static_cast<std::ptrdiff_t>(items_.size());
      items_.insert(items_.end(), waiting_.begin(), waiting_.end());
      std::inplace_merge(items_.begin(), items_.begin() + joined, items_.end(), earlier);
      waiting_.clear();
    }
    for (std::size_t i = 0; i < items_.size(); ++i) Place::of(*items_[i]) = static_cast<std::uint32_t>(i);
    hasHoles_ = false;
  }

  // Places, holes included; operator[] is null at a hole. Waiting members are not yet here.
  std::size_t size() const { return items_.size(); }
  T* operator[](std::size_t i) const { return items_[i]; }

 private:
  std::vector<T*> items_;
  std::vector<T*> waiting_;
  bool hasHoles_ = false;
};

}  // namespace sr
