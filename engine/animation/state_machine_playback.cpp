#include "engine/animation/state_machine_playback.h"

#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sr {

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
// Pieces of one frame: one per event or exit time crossed. The cap only matters for a clip
// far shorter than a frame with events on it; the rest of such a frame is dropped.
constexpr int MaxPiecesPerStep = 1024;
// What is left of a frame after cutting it at an event is a difference of doubles; a
// remainder this small is rounding, not time.
constexpr double NegligibleSeconds = 1e-9;

double exitSeconds(const AnimationTransition& t, const AnimationClip& clip) {
  return static_cast<double>(t.exitTime) * static_cast<double>(clip.lengthSeconds);
}

}  // namespace

void StateMachinePlayback::reset(const AnimationController& controller) {
  controller_ = &controller;
  values_.assign(controller.parameters.size(), 0);
  for (std::size_t i = 0; i < controller.parameters.size(); ++i)
    values_[i] = controller.parameters[i].defaultValue ? 1 : 0;
  fadeFrom_ = -1;
  enter(controller.defaultState);
}

float StateMachinePlayback::fadeWeight() const {
  if (fadeFrom_ < 0 || fadeSeconds_ <= 0) return 1.0f;
  return clamp01(static_cast<float>(fadeElapsedSeconds_ / fadeSeconds_));
}

void StateMachinePlayback::enter(int state, double atSeconds) {
  state_ = state;
  stateSeconds_ = atSeconds;
  eventIndex_ = 0;
  eventPass_ = 0;
  const std::vector<ClipEvent>& events = controller_->states[static_cast<std::size_t>(state)].clip.events;
  while (eventIndex_ < events.size() && events[eventIndex_].timeSeconds < atSeconds) ++eventIndex_;
  if (eventIndex_ == events.size() && !events.empty()) {
    eventIndex_ = 0;  // every event of this pass is behind: the next is the first of the next pass
    ++eventPass_;
  }
}

double StateMachinePlayback::phaseSeconds(int to) const {
  const AnimationClip& from = controller_->states[static_cast<std::size_t>(state_)].clip;
  const double fraction = from.loop ? std::fmod(stateSeconds_, static_cast<double>(from.lengthSeconds)) / from.lengthSeconds
                                    : std::min(stateSeconds_ / from.lengthSeconds, 1.0);
  return fraction * controller_->states[static_cast<std::size_t>(to)].clip.lengthSeconds;
}

bool StateMachinePlayback::conditionsHold(const AnimationTransition& transition) const {
  for (const TransitionCondition& c : transition.conditions) {
    bool on = values_[c.parameter] != 0;
    if (controller_->parameters[c.parameter].kind == ParameterKind::Trigger ? !on : on != c.equals) return false;
  }
  return true;
}

int StateMachinePlayback::eligibleTransition() const {
  const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
  for (std::uint32_t index : controller_->transitionsByState[static_cast<std::size_t>(state_)]) {
    const AnimationTransition& t = controller_->transitions[index];
    if (t.from == AnimationTransition::AnyState && t.to == state_) continue;
    if (t.hasExitTime && stateSeconds_ < exitSeconds(t, clip)) continue;
    if (conditionsHold(t)) return static_cast<int>(index);
  }
  return -1;
}

void StateMachinePlayback::take(const AnimationTransition& transition) {
  for (const TransitionCondition& c : transition.conditions)
    if (controller_->parameters[c.parameter].kind == ParameterKind::Trigger) values_[c.parameter] = 0;
  const double atSeconds = transition.keepPhase ? phaseSeconds(transition.to) : 0.0;
  if (transition.fadeSeconds > 0) {
    // A fade that starts during another fade drops the older pose: only two states blend.
    fadeFrom_ = state_;
    fadeFromSeconds_ = stateSeconds_;
    fadeElapsedSeconds_ = 0;
    fadeSeconds_ = transition.fadeSeconds;
  } else {
    fadeFrom_ = -1;
  }
  enter(transition.to, atSeconds);
}

double StateMachinePlayback::nextEventSeconds() const {
  const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
  if (clip.events.empty() || (!clip.loop && eventPass_ > 0)) return Never;
  return static_cast<double>(eventPass_) * clip.lengthSeconds + clip.events[eventIndex_].timeSeconds;
}

double StateMachinePlayback::nextExitSeconds() const {
  const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
  double next = Never;
  for (std::uint32_t index : controller_->transitionsByState[static_cast<std::size_t>(state_)]) {
    const AnimationTransition& t = controller_->transitions[index];
    if (!t.hasExitTime) continue;
    double at = exitSeconds(t, clip);
    if (at > stateSeconds_ && at < next) next = at;
  }
  return next;
}

bool StateMachinePlayback::deliverDueEvents(PlaybackHost& host) {
  while (nextEventSeconds() <= stateSeconds_) {
    const AnimationClip& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    const ClipEvent& event = clip.events[eventIndex_];
    if (++eventIndex_ == clip.events.size()) {
      eventIndex_ = 0;
      ++eventPass_;
    }
    if (!host.deliver(event)) return false;
  }
  return true;
}

bool StateMachinePlayback::step(double gameSeconds, PlaybackHost& host) {
  // Stopped (speed 0) means frozen: not even the events at time 0 of the state entered by
  // reset() fire until it moves again.
  if (!controller_ || !(gameSeconds > 0) || !(host.playbackSpeed() > 0)) return false;
  bool changed = false;
  // Events at time 0 of the state entered by reset() are due before any time passes.
  if (!deliverDueEvents(host)) return false;
  double remaining = gameSeconds;
  int transitionCount = 0;
  bool loopReported = false;
  for (int piece = 0; piece < MaxPiecesPerStep && remaining > 0; ++piece) {
    const float speed = host.playbackSpeed();
    if (!(speed > 0)) break;

    if (int t = eligibleTransition(); t >= 0) {
      if (transitionCount < MaxTransitionsPerStep) {
        take(controller_->transitions[static_cast<std::size_t>(t)]);
        ++transitionCount;
        changed = true;
        if (!deliverDueEvents(host)) return true;  // the new state's events at 0
        continue;
      }
      if (!loopReported) host.transitionsLooped();
      loopReported = true;
    }

    const double animationLeft = remaining * speed;
    const double frameEnd = stateSeconds_ + animationLeft;
    const double cut = std::min(nextEventSeconds(), nextExitSeconds());
    double advanced;
    if (cut >= frameEnd) {
      advanced = animationLeft;
      stateSeconds_ = frameEnd;
      remaining = 0;
    } else {
      advanced = cut - stateSeconds_;
      stateSeconds_ = cut;  // exactly, so the event or exit time compares equal
      remaining -= advanced / speed;
      if (remaining < NegligibleSeconds) remaining = 0;
    }
    if (advanced > 0) changed = true;
    if (fadeFrom_ >= 0) {
      fadeFromSeconds_ += advanced;
      fadeElapsedSeconds_ += advanced;
      if (fadeElapsedSeconds_ >= fadeSeconds_) fadeFrom_ = -1;
    }
    if (!deliverDueEvents(host)) return true;
  }
  return changed;
}

}  // namespace sr
