#include "engine/core/component.h"

#include "engine/runtime/engine.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/routines/scheduled_calls.h"

namespace sr {

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->world().onEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) {
  // A hidden or destroyed object runs no routines, as in every other engine stage.
  if (!object_->activeInHierarchy() || object_->destroyPending()) return;
  engine().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { engine().routines().stopOwnedBy(*this); }

void Component::invokeLater(std::string operation, float delaySeconds) {
  if (!object_->activeInHierarchy() || object_->destroyPending()) return;
  engine().scheduledCalls().schedule(*this, std::move(operation), delaySeconds);
}

void Component::cancelInvokes(std::string_view operation) {
  engine().scheduledCalls().cancel(*this, operation);
}

}  // namespace sr
