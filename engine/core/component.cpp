#include "engine/core/component.h"

#include "engine/core/world.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scheduled_calls.h"

namespace sr {

namespace {
// A component with one float of its own takes half a line (component.h); the ABI's reuse of
// the base's tail padding is what makes it so.
struct OneFloatComponent : Component {
  float value;
};
static_assert(sizeof(OneFloatComponent) <= 32, "a component with 4 bytes of its own takes half a cache line");
}  // namespace

Component::~Component() {
  static_assert(alignof(Object) > FlagBits, "the flags live in the object address's free low bits");
  if (record_ != NoRecord) world_->releaseComponentRecord(record_);
}

void Component::setEnabled(bool enabled) {
  if (flag(Enabled) == enabled) return;
  setFlag(Enabled, enabled);
  object().world().onEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) {
  // A hidden or destroyed object runs no routines, as in every other engine stage.
  if (!object().activeInHierarchy() || object().destroyPending()) return;
  object().world().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { object().world().routines().stopOwnedBy(*this); }

void Component::invokeLater(std::string operation, float delaySeconds) {
  if (!object().activeInHierarchy() || object().destroyPending()) return;
  object().world().scheduledCalls().schedule(*this, std::move(operation), delaySeconds);
}

void Component::cancelInvokes(std::string_view operation) {
  object().world().scheduledCalls().cancel(*this, operation);
}

}  // namespace sr
