#pragma once
// Calls scheduled by operation name after a delay in game time (Component::invokeLater).
// Due calls run in the routines stage, after the routines, in the order they fall due. A
// call belongs to its component and is dropped when the object is destroyed or hidden.

#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Clock;
class Component;
class Log;

class ScheduledCalls {
 public:
  ScheduledCalls(const Clock& clock, Log& log) : clock_(clock), log_(log) {}

  void schedule(Component& owner, std::string operation, float delaySeconds);
  // Drops the pending calls of `owner` to `operation`, or all of them when it is empty.
  void cancel(Component& owner, std::string_view operation = {});
  void cancelAll(Component& owner) { cancel(owner); }
  void step();
  int pendingCount() const { return static_cast<int>(calls_.size()); }

 private:
  struct Call {
    Component* owner;
    std::string operation;
    double dueTime;
    unsigned long long sequence;  // keeps calls due at the same time in scheduling order
  };
  const Clock& clock_;
  Log& log_;
  std::vector<Call> calls_;
  unsigned long long nextSequence_ = 0;
};

}  // namespace sr
