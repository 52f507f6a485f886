#include "engine/core/routine_scheduler.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"

#include <algorithm>

namespace sr {

namespace {
// Frame times are floats summed in double; a wait that should end on this frame must not
// slip to the next one by a rounding error.
constexpr double WakeTolerance = 1e-6;
}  // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& root = *h.promise().root;
  const Clock& clock = root.scheduler->clock();
  root.leaf = h;
  root.wait = kind;
  root.wakeFrame = clock.frameCount();
  if (kind == WaitKind::GameSeconds) root.wakeTime = clock.gameTime() + seconds;
  if (kind == WaitKind::RealSeconds) root.wakeTime = clock.realTime() + seconds;
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

void RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  Routine::promise_type& p = h.promise();
  p.scheduler = this;
  p.root = &p;
  p.leaf = h;
  entries_.push_back({&owner, h, false});
  ++owner.record().routineCount;
  std::size_t index = entries_.size() - 1;
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  // The vector may have grown while the routine ran.
  Entry& entry = entries_[index];
  if (entry.stopped || h.done() || !owner.object().activeInHierarchy()) finish(entry);
  if (resumeDepth_ == 0) compact();
}

bool RoutineScheduler::due(const Routine::promise_type& root) const {
  switch (root.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return clock_.frameCount() > root.wakeFrame;
    case WaitKind::GameSeconds:
      return clock_.frameCount() > root.wakeFrame && clock_.gameTime() + WakeTolerance >= root.wakeTime;
    case WaitKind::RealSeconds:
      return clock_.frameCount() > root.wakeFrame && clock_.realTime() + WakeTolerance >= root.wakeTime;
  }
  return true;
}

void RoutineScheduler::step() {
  const std::size_t count = entries_.size();  // routines started now wait for the next frame
  ++resumeDepth_;
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries_[i].root) continue;
    if (entries_[i].stopped) {  // stopped while another routine ran
      finish(entries_[i]);
      continue;
    }
    Routine::Handle root = entries_[i].root;
    if (!due(root.promise())) continue;
    root.promise().wait = WaitKind::None;
    resumeChain(root.promise());
    Entry& entry = entries_[i];
    if (entry.stopped || root.done()) finish(entry);
  }
  --resumeDepth_;
  compact();
}

void RoutineScheduler::resumeChain(Routine::promise_type& root) {
  Routine::Handle routine = root.leaf;
  routine.resume();
  // Each routine that ended hands over to the one that awaited it, which destroys the ended
  // one as its co_await completes; a loop rather than resumes nested in one another.
  while (routine.done() && routine.promise().continuation) {
    Routine::Handle awaiting = routine.promise().continuation;  // libc++ 13: resume() is not const
    root.leaf = awaiting;
    awaiting.resume();
    routine = awaiting;
  }
}

void RoutineScheduler::finish(Entry& entry) {
  if (!entry.root) return;
  entry.root.destroy();  // also destroys any routine it was awaiting
  entry.root = {};
  entry.stopped = true;
  if (entry.owner) --entry.owner->record().routineCount;
  entry.owner = nullptr;
}

void RoutineScheduler::stopOwnedBy(Component& owner) {
  if (owner.record().routineCount == 0) return;
  for (Entry& entry : entries_) {
    if (entry.owner != &owner) continue;
    entry.stopped = true;
    // A routine cannot be destroyed while it runs; step() or start() finishes it when it
    // next gives control back.
    if (resumeDepth_ == 0) finish(entry);
  }
  if (resumeDepth_ == 0) compact();
}

void RoutineScheduler::stopAll() {
  for (Entry& entry : entries_) finish(entry);
  entries_.clear();
}

void RoutineScheduler::compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return !e.root; }),
                 entries_.end());
}

int RoutineScheduler::runningCount() const {
  int n = 0;
  for (const Entry& e : entries_)
    if (e.root && !e.stopped) ++n;
  return n;
}

}  // namespace sr
