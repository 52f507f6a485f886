#pragma once
// StateMachinePlayback: the running state of one Animator's state machine: parameter
// values, the current state and how long it has played, the fade from the previous state,
// and which clip events have fired. The Animator owns one and advances it in the animation
// stage; it knows nothing of objects, so the rules of time, transitions and events are
// written once, here.
//
// Advancing by a frame cuts the frame at every clip event and every exit time it crosses:
//  1. At the start of each piece the transitions of the current state are looked at in
//     priority order (from any state first, then the state's own, each in file order); the
//     first whose conditions hold, and whose exit time has been reached if it has one, is
//     taken: the triggers it tests are consumed and the new state starts at 0 (or, with
//     keepPhase, at the fraction of its clip the old state had reached). A transition from
//     any state is not taken while its target is already the current state.
//  2. Time moves on to the next event or exit time, or to the end of the frame.
//  3. The events passed (at most one firing per event and pass through the clip; a looping
//     clip fires its events again on each loop) are delivered in time order. Delivery may
//     change the speed (the rest of the frame runs at the new speed) or stop the step.
// So an event fires exactly once whether frames are short, long (1/3 s) or slowed, and
// whatever happens in a frame after an exit time happens in the next state, in the same
// frame. The time of a state counts from its entry and is not wrapped; a clip that does not
// loop holds its last pose.

#include "engine/animation/animation_controller.h"

#include <cstdint>
#include <vector>

namespace sr {

class PlaybackHost {
 public:
  // The playback speed now (re-read after each event); 0 or less stops the step.
  virtual float playbackSpeed() const = 0;
  // Delivers one event. False when the step must end at once (the animator was switched
  // off, its object hidden, or its controller replaced).
  virtual bool deliver(const ClipEvent& event) = 0;
  // Called once per step that gave up taking transitions (see MaxTransitionsPerStep).
  virtual void transitionsLooped() = 0;

 protected:
  ~PlaybackHost() = default;
};

class StateMachinePlayback {
 public:
  // More transitions than this in one frame means two conditions keep holding at once
  // (A to B and B to A on the same bool); the rest of the frame then plays on in the state
  // reached, and transitions wait for the next frame.
  static constexpr int MaxTransitionsPerStep = 8;

  // Starts `controller` from its default state at time 0 with default parameter values.
  void reset(const AnimationController& controller);
  const AnimationController* controller() const { return controller_; }

  // ---- parameters, by index into controller().parameters
  bool value(int parameter) const { return values_[static_cast<std::size_t>(parameter)] != 0; }
  void setValue(int parameter, bool on) { values_[static_cast<std::size_t>(parameter)] = on ? 1 : 0; }

  // ---- playing
  // Advances by `gameSeconds` of game time, scaled by the host's speed. Returns true when
  // the pose may have changed (time passed or the state changed).
  bool step(double gameSeconds, PlaybackHost& host);

  int state() const { return state_; }
  double stateSeconds() const { return stateSeconds_; }
  // The state being faded out, or -1; its time; and the weight of the current state, 0..1.
  int fadeFromState() const { return fadeFrom_; }
  double fadeFromSeconds() const { return fadeFromSeconds_; }
  float fadeWeight() const;

 private:
  int eligibleTransition() const;
  bool conditionsHold(const AnimationTransition& transition) const;
  void take(const AnimationTransition& transition);
  // Enters `state` at `atSeconds` into its clip; events before that time are passed over.
  void enter(int state, double atSeconds = 0);
  // Where in the clip of state `to` a transition that keeps the phase enters it.
  double phaseSeconds(int to) const;
  double nextEventSeconds() const;
  double nextExitSeconds() const;
  // Delivers every event due at or before the current time; false when the host stopped.
  bool deliverDueEvents(PlaybackHost& host);

  const AnimationController* controller_ = nullptr;
  std::vector<unsigned char> values_;
  int state_ = 0;
  double stateSeconds_ = 0;
  // The next event to fire: events[eventIndex_] on pass eventPass_ through the clip.
  std::uint32_t eventIndex_ = 0;
  std::uint64_t eventPass_ = 0;
  int fadeFrom_ = -1;
  double fadeFromSeconds_ = 0;
  double fadeElapsedSeconds_ = 0;
  float fadeSeconds_ = 0;
};

}  // namespace sr
