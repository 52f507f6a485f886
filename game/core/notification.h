#pragma once
// Notification: a multicast signal without arguments, a list of callbacks that a raise calls
// in subscription order. The game manager's GameStartEvent is one: the player subscribes its
// run animation at its creation and unsubscribes when disabled.
//
// Subscribers keep the returned id to unsubscribe; a callback may subscribe or unsubscribe
// during a raise (the raise walks the list as it was when it began, skipping callbacks
// removed meanwhile).

#include <functional>
#include <utility>
#include <vector>

namespace sr::game {

class Notification {
 public:
  using SubscriptionId = int;

  // Adds `callback`; returns the id that removes it.
  SubscriptionId subscribe(std::function<void()> callback) {
    SubscriptionId id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
  }
  // Removes the callback with `id`; an unknown id is ignored.
  void unsubscribe(SubscriptionId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return;
      }
  }
  bool hasSubscribers() const { return !entries_.empty(); }
  int subscriberCount() const { return static_cast<int>(entries_.size()); }

  // Calls every callback subscribed when the raise began and still subscribed.
  void raise() {
    std::vector<SubscriptionId> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (SubscriptionId id : ids) {
      for (const Entry& e : entries_)
        if (e.id == id) {
          std::function<void()> callback = e.callback;  // the callback may unsubscribe itself
          callback();
          break;
        }
    }
  }

 private:
  struct Entry {
    SubscriptionId id;
    std::function<void()> callback;
  };
  std::vector<Entry> entries_;
  SubscriptionId nextId_ = 1;
};

}  // namespace sr::game
