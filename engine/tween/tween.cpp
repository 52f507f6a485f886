/*
 * Forwards calls on tween and sequence handles to the entries they name. The entry is looked up
 * anew on each call through TweenSystem::resolve, so a default-made, outdated or killed handle
 * finds nothing and the call has no effect. The setters only store values, which the tween system
 * reads when it steps.
 */
#include "engine/tween/tween.h"

#include "engine/core/object.h"
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace sr {

// ---- Tween

TweenEntry* Tween::entry() const { return system_ ? system_->resolve(slot_, generation_) : nullptr; }

Tween& Tween::setEase(Ease ease) {
  if (TweenEntry* e = entry()) e->ease = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (TweenEntry* e = entry()) e->delaySeconds = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenEntry* e = entry()) e->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::linkTo(const Object& owner) {
  if (TweenEntry* e = entry()) e->link = owner.handle();
  return *this;
}

void Tween::kill() {
  // Only a mark: the slot is freed later, by the system's step or together with the owning
  // sequence, but resolve hides the entry from now on.
  if (TweenEntry* e = entry()) e->killed = true;
}

bool Tween::alive() const {
  const TweenEntry* e = entry();
  // A finished child keeps its slot until its sequence is released, so finding the entry does not
  // yet mean it is alive.
  return e && !e->finished;
}

// ---- TweenSequence

TweenEntry* TweenSequence::entry() const { return system_ ? system_->resolve(slot_, generation_) : nullptr; }

TweenSequence& TweenSequence::append(Tween tween) {
  if (system_) system_->add(*this, tween, false);
  return *this;
}

TweenSequence& TweenSequence::join(Tween tween) {
  if (system_) system_->add(*this, tween, true);
  return *this;
}

TweenSequence& TweenSequence::interval(float seconds) {
  // After an append of 0.2 s, an interval of 0.1 s puts the end at 0.3 s, where the next append
  // starts. lastStartSeconds is untouched, so a join after the pause still starts with the last
  // added tween.
  if (TweenEntry* e = entry()) e->pausedEndSeconds = system_->timelineEnd(*e) + std::max(0.0f, seconds);
  return *this;
}

TweenSequence& TweenSequence::setDelay(float seconds) {
  if (TweenEntry* e = entry()) e->delaySeconds = std::max(0.0f, seconds);
  return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> callback) {
  if (TweenEntry* e = entry()) e->onComplete = std::move(callback);
  return *this;
}

TweenSequence& TweenSequence::linkTo(const Object& owner) {
  if (TweenEntry* e = entry()) e->link = owner.handle();
  return *this;
}

void TweenSequence::kill() {
  if (TweenEntry* e = entry()) e->killed = true;
}

// No test of `finished` is needed: that flag is set only on children, and a sequence cannot be a
// child.
bool TweenSequence::alive() const { return entry() != nullptr; }

float TweenSequence::durationSeconds() const {
  const TweenEntry* e = entry();
  return e ? system_->timelineEnd(*e) : 0.0f;
}

}  // namespace sr
