#include "engine/core/component.h"

#include "engine/core/world.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scheduled_calls.h"

namespace sr {

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->world().onEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) {
  // A hidden or destroyed object runs no routines, as in every other engine stage.
  if (!object_->activeInHierarchy() || object_->destroyPending()) return;
  object_->world().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { object_->world().routines().stopOwnedBy(*this); }

void Component::invokeLater(std::string operation, float delaySeconds) {
  if (!object_->activeInHierarchy() || object_->destroyPending()) return;
  object_->world().scheduledCalls().schedule(*this, std::move(operation), delaySeconds);
}

void Component::cancelInvokes(std::string_view operation) {
  object_->world().scheduledCalls().cancel(*this, operation);
}

}  // namespace sr
