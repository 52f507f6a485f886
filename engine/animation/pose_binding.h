#pragma once
// PoseBinding: the objects that one Animator's pose tracks move, and the writing of the
// pose to them. Each channel path of the controller ("Body/ArmL", below the animated
// object; "" is the object itself) is resolved to a handle once; a posed object that is
// destroyed later is skipped. Properties a clip has no track for are left as they are.
// The Animator applies the pose in the animation stage, after its playback has advanced.

#include "engine/animation/state_machine_playback.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace sr {

class Object;

class PoseBinding {
 public:
  // Resolves every channel of `controller` below `root`. Returns the paths that name no
  // object (their tracks are skipped).
  std::vector<std::string> bind(const AnimationController& controller, const Object& root);
  bool bound() const { return bound_; }
  void clear();

  // Writes the local position, rotation and scale of the pose of `playback` now. During a
  // fade the state fading out is written first and the current one blended over it by the
  // fade weight.
  void apply(const StateMachinePlayback& playback) const;

 private:
  void applyClip(const AnimationController& controller, const AnimationClip& clip, double stateSeconds,
                 float weight) const;

  std::vector<ObjectHandle> targets_;  // by channel
  bool bound_ = false;
};

}  // namespace sr
