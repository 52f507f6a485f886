#include "engine/core/scheduled_calls.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <algorithm>

namespace sr {

void ScheduledCalls::schedule(Component& owner, std::string operation, float delaySeconds) {
  calls_.push_back({&owner, std::move(operation), clock_.gameTime() + delaySeconds, nextSequence_++});
  ++owner.record().routineCount;
}

void ScheduledCalls::cancel(Component& owner, std::string_view operation) {
  if (owner.record().routineCount == 0) return;
  for (Call& call : calls_) {
    if (call.owner != &owner || (!operation.empty() && call.operation != operation)) continue;
    call.owner = nullptr;
    --owner.record().routineCount;
  }
}

void ScheduledCalls::step() {
  const double now = clock_.gameTime() + 1e-6;
  std::vector<Call> due;
  for (Call& call : calls_)
    if (call.owner && call.dueTime <= now) {
      due.push_back(call);
      call.owner = nullptr;  // taken
    }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.owner; }),
               calls_.end());
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.sequence < b.sequence;
  });
  // Destruction waits for the end of the frame, so every owner here is still in memory; an
  // earlier call of this batch may have hidden it, which cancel() could not see.
  for (std::size_t i = 0; i < due.size(); ++i) {
    Component& owner = *due[i].owner;
    --owner.record().routineCount;
    due[i].owner = nullptr;
    if (!owner.object().activeInHierarchy() || owner.object().destroyPending()) continue;
    invokeOperation(owner, due[i].operation, OperationArgument{}, log_);
  }
}

}  // namespace sr
