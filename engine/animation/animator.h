#pragma once
// Animator: the component that plays a state machine asset on its object. Game code sets
// its bool and trigger parameters by name and its speed; the animation stage (after tweens,
// before physics) advances it, delivers its clip events and writes the clip's pose to the
// objects below it. Scene fields:
//   {"type": "Animator", "controller": "animations/runner.json", "speed": 1}
//
// Time: the animator plays in game time times its speed. Speed 0 freezes it: no time
// passes, no transition is taken and no event fires (parameters set meanwhile are looked
// at when it moves again). Switched off (setEnabled(false)) or on a hidden object it is
// frozen the same way; its objects keep the pose they have. It starts in the default state
// in the frame after it is created, as routines do.
//
// Events: when the playback crosses an event's time, the operation of that name is called
// with its argument on every component of the animator's object (sendOperation); an
// operation nobody offers is logged once. See StateMachinePlayback for the exact rules.
//
// Faults: a scene or template naming a missing or bad controller file is refused while it
// loads (controller_field_codec.h). At run time (setController, an animator added by code)
// such a file, an unknown parameter name and a track path that names no object are each
// logged once with the object path; a faulty animator stays idle and every call on it is
// harmless.

#include "engine/animation/controller_field_codec.h"
#include "engine/animation/pose_binding.h"
#include "engine/animation/state_machine_playback.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sr {

class AnimationSystem;

class Animator : public Component {
 public:
  static constexpr const char* TypeName = "Animator";
  static void reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller_)
        .field("speed", &Animator::speed_)
        .operation("SetTrigger", &Animator::setTriggerByName)
        .operation("ResetTrigger", &Animator::resetTriggerByName);
  }

  Animator() = default;
  ~Animator() override;

  // ---- parameters (by the names in the asset); unknown names are logged once and ignored
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // false for an unknown name
  // Sets a trigger; it stays set until a transition that tests it is taken, or it is reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

  // ---- playback speed: a factor on game time, 0 or more (negative counts as 0)
  float speed() const { return speed_; }
  void setSpeed(float speed);

  // ---- state
  // The name of the current state; empty while the animator is idle (no valid controller).
  const std::string& currentState() const;
  bool isInState(std::string_view name) const;
  // Seconds of animation time since the current state was entered.
  double stateSeconds() const;
  // A controller is loaded and playing.
  bool ready() const;

  // ---- the state machine asset
  const std::string& controllerPath() const { return controller_.path; }
  // Switches to another asset (loaded now), from its default state.
  void setController(std::string assetPath);

  // ---- called by AnimationSystem in the animation stage
  void advance(float gameSeconds);

  void onCreate() override;
  void onAfterFieldsRead() override { setSpeed(speed_); }

 private:
  class EventHost;
  friend class AnimationSystem;

  // Loads the asset named by controller_.path the first time it is needed (or after it
  // changed). False while the animator is idle.
  bool ensureLoaded();
  bool ensureLoaded() const { return const_cast<Animator*>(this)->ensureLoaded(); }  // loading is not a visible change
  // The index of parameter `name` of kind `kind`, or -1 after logging the fault once.
  int parameterIndex(std::string_view name, ParameterKind kind) const;
  void bindPose();
  void setTriggerByName(const std::string& name) { setTrigger(name); }
  void resetTriggerByName(const std::string& name) { resetTrigger(name); }

  // Fields.
  ControllerPath controller_;
  float speed_ = 1;

  // Playback.
  StateMachinePlayback playback_;
  PoseBinding pose_;
  std::string loadedPath_;
  bool loadAttempted_ = false;
  bool failed_ = false;
  bool poseDirty_ = false;
  std::uint64_t loadedFrame_ = 0;  // no time passes in the frame the controller was loaded
  std::uint32_t loadCount_ = 0;    // an event that replaces the controller ends the step

  // Place in AnimationSystem's list while registered.
  AnimationSystem* system_ = nullptr;
  std::size_t systemIndex_ = 0;
};

// The first Animator on `object` or below it (active objects only, depth first), or nullptr.
inline Animator* findAnimator(const Object& object) { return object.getInChildren<Animator>(); }

}  // namespace sr
