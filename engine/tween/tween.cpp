#include "engine/tween/tween.h"

#include "engine/core/object.h"
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace sr {

// ---- Tween

Tween& Tween::setEase(Ease ease) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->ease = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr)
    e->delaySeconds = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::linkTo(const Object& owner) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->link = owner.handle();
  return *this;
}

void Tween::kill() {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->killed = true;
}

bool Tween::alive() const {
  const TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr;
  return e && !e->finished;
}

// ---- TweenSequence

TweenSequence& TweenSequence::append(Tween tween) {
  if (system_) system_->add(*this, tween, false);
  return *this;
}

TweenSequence& TweenSequence::join(Tween tween) {
  if (system_) system_->add(*this, tween, true);
  return *this;
}

TweenSequence& TweenSequence::interval(float seconds) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr)
    e->pausedEndSeconds = system_->timelineEnd(*e) + std::max(0.0f, seconds);
  return *this;
}

TweenSequence& TweenSequence::setDelay(float seconds) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr)
    e->delaySeconds = std::max(0.0f, seconds);
  return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> callback) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->onComplete = std::move(callback);
  return *this;
}

TweenSequence& TweenSequence::linkTo(const Object& owner) {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->link = owner.handle();
  return *this;
}

void TweenSequence::kill() {
  if (TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr) e->killed = true;
}

bool TweenSequence::alive() const { return system_ && system_->resolve(slot_, generation_); }

float TweenSequence::durationSeconds() const {
  const TweenEntry* e = system_ ? system_->resolve(slot_, generation_) : nullptr;
  return e ? system_->timelineEnd(*e) : 0.0f;
}

}  // namespace sr
