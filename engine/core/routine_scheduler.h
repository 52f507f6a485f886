#pragma once
// Runs the routines of the running world. Components start routines (Component::
// startRoutine); the frame's routines stage resumes every routine whose wait is over, in the
// order they were started; a routine started during the stage first waits in the next one.
// Routines of a component end when its object is destroyed or hidden (the world calls
// stopOwnedBy).

#include "engine/core/routine.h"

#include <vector>

namespace sr {

class Clock;
class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs `routine` to its first wait now; keeps it if it has not ended.
  void start(Component& owner, Routine routine);
  // The routines stage: resumes every routine whose wait is over.
  void step();
  // Ends every routine of `owner` (at its current wait; a running one when it next waits).
  void stopOwnedBy(Component& owner);
  void stopAll();
  int runningCount() const;

  const Clock& clock() const { return clock_; }

 private:
  struct Entry {
    Component* owner;
    Routine::Handle root;
    bool stopped;
  };
  bool due(const Routine::promise_type& root) const;
  // Resumes the innermost waiting routine of `root`'s chain, then each awaiting routine
  // whose awaited one ended.
  void resumeChain(Routine::promise_type& root);
  void finish(Entry& entry);
  void compact();

  const Clock& clock_;
  std::vector<Entry> entries_;
  int resumeDepth_ = 0;
};

}  // namespace sr
