#pragma once
// AnimationController: one state machine as read from its asset file (see
// animation_controller_reader.h for the format). Immutable once read and shared by every
// Animator that names the same file; the AnimationSystem owns it for the whole run, so
// references into it stay valid. Each Animator keeps its own playback state beside it.
//
// Pose keys of all clips sit in one flat array, and every posed object path is one
// "channel", so an Animator resolves each path to an object once, whatever the number of
// clips that move it.

#include "engine/core/operation_argument.h"
#include "engine/math/vec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class ParameterKind : unsigned char { Bool, Trigger };

struct AnimationParameter {
  std::string name;
  ParameterKind kind = ParameterKind::Bool;
  bool defaultValue = false;  // bools only; a trigger starts unset
};

// A clip event: at `timeSeconds` into the clip, the operation of that name is called on the
// components of the animated object.
struct ClipEvent {
  float timeSeconds = 0;
  std::string operation;
  OperationArgument argument;
};

enum class PoseProperty : unsigned char { Position, Rotation, Scale };

struct PoseKey {
  float timeSeconds;
  Vec3 value;  // local position, local Euler rotation in degrees, or local scale
};

// The keys of one property of one channel in one clip: keys[firstKey, firstKey + keyCount),
// ordered by time and linearly interpolated.
struct PoseCurve {
  std::uint32_t channel;
  PoseProperty property;
  std::uint32_t firstKey;
  std::uint32_t keyCount;
};

struct AnimationClip {
  float lengthSeconds = 1;
  bool loop = false;
  std::vector<ClipEvent> events;  // ordered by time; equal times keep file order
  std::uint32_t firstCurve = 0;   // curves[firstCurve, firstCurve + curveCount)
  std::uint32_t curveCount = 0;
};

struct AnimationState {
  std::string name;
  AnimationClip clip;
};

struct TransitionCondition {
  std::uint32_t parameter;
  bool equals = true;  // bools: the value wanted; triggers: always "is set"
};

struct AnimationTransition {
  static constexpr int AnyState = -1;
  int from = AnyState;  // a state index, or AnyState
  int to = 0;
  std::vector<TransitionCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 0;      // normalised: 1 = the clip's length since the state was entered
  float fadeSeconds = 0;   // 0: the new state's pose replaces the old one at once
  // The new state starts at the fraction of its clip that the old one had reached (wrapped
  // for a looping clip), not at 0: two run cycles keep the feet in step across a fade.
  bool keepPhase = false;
};

struct AnimationController {
  std::string assetPath;  // "animations/runner.json", as Animators name it
  std::vector<AnimationParameter> parameters;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;  // in file order
  // For each state, the transitions to look at, in priority order: those from any state
  // first, then the state's own, each group in file order.
  std::vector<std::vector<std::uint32_t>> transitionsByState;
  int defaultState = 0;
  std::vector<std::string> channels;  // object paths below the animated object
  std::vector<PoseCurve> curves;
  std::vector<PoseKey> keys;

  // Index of the state or parameter of that name, or -1.
  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;
  // Fills transitionsByState from states and transitions, once both are read.
  void indexTransitions();
};

// The value of `curve` at `timeSeconds` (held at the first and last keys outside them).
Vec3 sampleCurve(const AnimationController& controller, const PoseCurve& curve, float timeSeconds);

}  // namespace sr
