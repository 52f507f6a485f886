/*
 * Finds states and parameters by name, builds each state's list of transitions and interpolates
 * pose curves. The lists hold indices into transitions, so they must be rebuilt whenever states or
 * transitions change.
 */
#include "engine/animation/animation_controller.h"

namespace sr {

int AnimationController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimationController::indexTransitions() {
  transitionsByState.assign(states.size(), {});
  for (std::size_t s = 0; s < states.size(); ++s) {
    // Two passes put the any-state group first: if transition 0 leaves state 0 and transition 1
    // leaves any state, state 0 gets {1, 0}.
    for (std::size_t t = 0; t < transitions.size(); ++t)
      if (transitions[t].from == AnimationTransition::AnyState) transitionsByState[s].push_back(static_cast<std::uint32_t>(t));
    for (std::size_t t = 0; t < transitions.size(); ++t)
      if (transitions[t].from == static_cast<int>(s)) transitionsByState[s].push_back(static_cast<std::uint32_t>(t));
  }
}

Vec3 sampleCurve(const AnimationController& controller, const PoseCurve& curve, float timeSeconds) {
  const PoseKey* keys = controller.keys.data() + curve.firstKey;
  const std::uint32_t count = curve.keyCount;
  // The curve must have at least one key. For a time between the first and last keys, the scan
  // below stops at the last key at the latest.
  if (timeSeconds <= keys[0].timeSeconds) return keys[0].value;
  if (timeSeconds >= keys[count - 1].timeSeconds) return keys[count - 1].value;
  // Curves hold a handful of keys, so a forward scan beats a binary search here.
  std::uint32_t i = 1;
  while (keys[i].timeSeconds < timeSeconds) ++i;
  const PoseKey& a = keys[i - 1];
  const PoseKey& b = keys[i];
  const float span = b.timeSeconds - a.timeSeconds;
  if (span <= 0) return b.value;  // two keys at one time: a jump
  const float t = (timeSeconds - a.timeSeconds) / span;
  return a.value + (b.value - a.value) * t;
}

}  // namespace sr
