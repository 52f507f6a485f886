#pragma once
// Tween and TweenSequence: handles to a running tween or sequence of the TweenSystem, with
// the fluent calls that configure it where it is made:
//
//   engine.tweens().moveLocalY(panel, -4.2f, 0.1f).setEase(Ease::Linear);
//   auto pop = engine.tweens().sequence();
//   pop.append(engine.tweens().scale(image, 1.0f, 0.2f));
//   pop.interval(0.1f);
//   pop.append(engine.tweens().scale(image, 0.0f, 0.2f));
//   pop.onComplete([] { ... });
//
// A handle is a slot index plus a generation: it may be kept across frames and reads as not
// alive once its tween has finished, been killed or ended because its object is gone. Every
// call on a handle that is no longer alive does nothing. Handles are valid only as long as
// the engine that made them.

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace sr {

class Object;
class TweenSystem;
struct TweenEntry;

class Tween {
 public:
  Tween() = default;

  // The curve of this tween (DefaultEase unless set).
  Tween& setEase(Ease ease);
  // Seconds of game time before the tween starts moving; its start value is read when it
  // starts, not when it is made. Set it before adding the tween to a sequence.
  Tween& setDelay(float seconds);
  // Called once when the tween reaches its end, in the tweens stage after every tween of
  // that frame has been applied. Not called when the tween is killed or its object is gone.
  Tween& onComplete(std::function<void()> callback);
  // The tween also ends quietly (no callback) once `owner` is destroyed: use it when the
  // callback reaches into a component of an object other than the target.
  Tween& linkTo(const Object& owner);

  // Stops the tween where it is; no callback. Inside a sequence, only this tween stops.
  void kill();
  // Made and not yet finished, killed or ended.
  bool alive() const;

 private:
  friend class TweenSystem;
  friend class TweenSequence;
  Tween(TweenSystem* system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}
  // The live entry this handle names, or nullptr once it has ended or was never made.
  TweenEntry* entry() const;
  TweenSystem* system_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

class TweenSequence {
 public:
  TweenSequence() = default;

  // Adds `tween` after everything added so far. The tween must be new (made in this call or
  // frame, not yet started) and not part of another sequence; otherwise it is left alone and
  // the mistake is logged. The sequence then owns it.
  TweenSequence& append(Tween tween);
  // Adds `tween` to start together with the tween added last (at the start of the sequence
  // when none was).
  TweenSequence& join(Tween tween);
  // Adds a pause of `seconds` after everything added so far.
  TweenSequence& interval(float seconds);
  // Seconds of game time before the whole sequence starts.
  TweenSequence& setDelay(float seconds);
  // Called once when every part has ended, after the last part's own callback. Not called
  // when the sequence is killed or the object of one of its tweens is gone (the sequence
  // then ends quietly, touching nothing more).
  TweenSequence& onComplete(std::function<void()> callback);
  TweenSequence& linkTo(const Object& owner);

  // Stops the sequence and all its tweens where they are; no callbacks.
  void kill();
  bool alive() const;
  // Length of the sequence's timeline so far (without its start delay), in seconds.
  float durationSeconds() const;

 private:
  friend class TweenSystem;
  TweenSequence(TweenSystem* system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}
  TweenEntry* entry() const;
  TweenSystem* system_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace sr
