#pragma once
// TweenSystem: moves an object's world or local position (the whole vector or one axis) or
// its local scale from where it is to a target over a time, along an ease curve, in game
// time; and sequences of such tweens (append, join, interval) with start delays and
// completion callbacks. The engine owns one (Engine::tweens()); game code makes tweens at
// any time, and the frame's tweens stage (after routines and scheduled calls, before
// animation) applies them and then runs the callbacks of those that ended.
//
// Targets are kept as handles: a tween whose object is gone ends quietly, touching nothing
// and calling nothing. A tween made at game time T with delay d and duration s reads its
// start value in the first stage at or after T + d and lands exactly on its target value in
// the first stage at or after T + d + s.
//
// Storage is flat: tweens live in a vector of slots reused through a free list, walked in
// the order they were made; a frame with no tween made or ended allocates nothing.

#include "engine/math/vec.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_entry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sr {

class Clock;
class Log;
class Object;

class TweenSystem {
 public:
  TweenSystem(const Clock& clock, Log& log) : clock_(clock), log_(log) {}
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // ---- moves of the world position, to `to` over `seconds` of game time
  Tween move(Object& target, Vec3 to, float seconds);
  Tween moveX(Object& target, float x, float seconds);
  Tween moveY(Object& target, float y, float seconds);
  Tween moveZ(Object& target, float z, float seconds);

  // ---- moves of the local position (relative to the parent)
  Tween moveLocal(Object& target, Vec3 to, float seconds);
  Tween moveLocalX(Object& target, float x, float seconds);
  Tween moveLocalY(Object& target, float y, float seconds);
  Tween moveLocalZ(Object& target, float z, float seconds);

  // ---- local scale, to a vector or to the same value on every axis
  Tween scale(Object& target, Vec3 to, float seconds);
  Tween scale(Object& target, float uniform, float seconds);

  // ---- sequences
  // An empty sequence that starts now; fill it in the same call with append, join and
  // interval. An empty sequence completes in the next tweens stage.
  TweenSequence sequence();

  // ---- control
  // Kills every tween (stand-alone or inside a sequence) that moves `target`; returns how
  // many. Sequences go on with their other parts.
  int killAll(const Object& target);
  // Kills every tween and sequence; no callbacks.
  void killAll();
  // Stand-alone tweens and sequences still running (a sequence counts once).
  int runningCount() const;

  // ---- the tweens stage (Engine::runFrame)
  void step();

 private:
  friend class Tween;
  friend class TweenSequence;

  enum class StepResult { Running, Finished, Gone };

  Tween make(Object& target, TweenProperty property, int axis, Vec3 to, float seconds);
  std::uint32_t allocate();
  void release(std::uint32_t slot);
  TweenEntry* resolve(std::uint32_t slot, std::uint32_t generation);
  const TweenEntry* resolve(std::uint32_t slot, std::uint32_t generation) const;
  void add(TweenSequence& sequence, Tween tween, bool withPrevious);
  float timelineEnd(const TweenEntry& sequence) const;
  StepResult stepTween(TweenEntry& entry, double localSeconds);
  StepResult stepSequence(TweenEntry& sequence, double localSeconds);

  const Clock& clock_;
  Log& log_;
  std::vector<TweenEntry> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> order_;  // stand-alone tweens and sequences, in the order made
  std::vector<std::function<void()>> dueCallbacks_;  // reused every frame
};

}  // namespace sr
