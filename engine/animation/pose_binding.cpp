/*
 * Turns the playback's states and times into local transforms on the objects below the animated
 * one. bind resolves the channels and apply samples the clips through those handles, so bind must
 * have run for the same controller before apply: curves index targets_ by channel without a range
 * check.
 */
#include "engine/animation/pose_binding.h"

#include "engine/core/object.h"
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace sr {

std::vector<std::string> PoseBinding::bind(const AnimationController& controller, const Object& root) {
  std::vector<std::string> missing;
  // One slot per channel, found or not, keeps the indices in step with the controller's.
  targets_.assign(controller.channels.size(), ObjectHandle());
  for (std::size_t i = 0; i < controller.channels.size(); ++i) {
    Object* target = root.find(controller.channels[i]);
    if (target) targets_[i] = target->handle();
    else missing.push_back(controller.channels[i]);
  }
  bound_ = true;
  return missing;
}

void PoseBinding::clear() {
  targets_.clear();
  bound_ = false;
}

void PoseBinding::apply(const StateMachinePlayback& playback) const {
  const AnimationController& controller = *playback.controller();
  const AnimationClip& current = controller.states[static_cast<std::size_t>(playback.state())].clip;
  if (int from = playback.fadeFromState(); from >= 0) {
    // Written at full weight to give the second call its starting values: with a fade weight of
    // 0.25, a position going from 0 to 4 ends at 1.
    applyClip(controller, controller.states[static_cast<std::size_t>(from)].clip, playback.fadeFromSeconds(), 1.0f);
    applyClip(controller, current, playback.stateSeconds(), playback.fadeWeight());
  } else {
    applyClip(controller, current, playback.stateSeconds(), 1.0f);
  }
}

void PoseBinding::applyClip(const AnimationController& controller, const AnimationClip& clip, double stateSeconds,
                            float weight) const {
  const double length = clip.lengthSeconds;
  // State time is not wrapped: at 5 s in a 2 s clip, a looping one is sampled at 1 s and any other
  // at its end, 2 s.
  const float t = static_cast<float>(clip.loop ? std::fmod(stateSeconds, length) : std::min(stateSeconds, length));
  const bool blend = weight < 1.0f;
  const PoseCurve* curve = controller.curves.data() + clip.firstCurve;
  for (std::uint32_t i = 0; i < clip.curveCount; ++i, ++curve) {
    Object* o = targets_[curve->channel].get();
    if (!o) continue;
    const Vec3 v = sampleCurve(controller, *curve, t);
    switch (curve->property) {
      case PoseProperty::Position:
        o->setLocalPosition(blend ? lerp(o->localPosition(), v, weight) : v);
        break;
      case PoseProperty::Rotation: {
        const Quat q = Quat::fromEuler(v);
        o->setLocalRotation(blend ? slerp(o->localRotation(), q, weight) : q);
        break;
      }
      case PoseProperty::Scale:
        o->setLocalScale(blend ? lerp(o->localScale(), v, weight) : v);
        break;
    }
  }
}

}  // namespace sr
