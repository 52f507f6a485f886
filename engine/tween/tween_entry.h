#pragma once
// Internals of the tween service: one slot of TweenSystem's flat storage. A slot holds
// either a tween (one property of one object, from a start value read when it starts to a
// target value) or a sequence (a timeline of child tweens, each at an offset). Only
// tween_system.cpp and tween.cpp use it.

#include "engine/core/handle.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sr {

enum class TweenProperty : unsigned char { Position, LocalPosition, LocalScale, Sequence };

inline constexpr std::uint32_t NoSequence = 0xffffffffu;

struct TweenEntry {
  std::uint32_t generation = 1;  // bumped when the slot is released; 0 is never issued
  bool inUse = false;
  bool killed = false;
  bool started = false;   // the start value has been read
  bool finished = false;  // a sequence's child that has ended
  TweenProperty property = TweenProperty::Position;
  Ease ease = DefaultEase;
  signed char axis = -1;  // -1: the whole vector; 0, 1, 2: x, y or z only
  std::uint32_t sequence = NoSequence;  // slot of the owning sequence

  ObjectHandle target;
  ObjectHandle link;  // optional: the tween ends quietly once this is gone
  Vec3 from;
  Vec3 to;
  float durationSeconds = 0;
  float delaySeconds = 0;
  float offsetSeconds = 0;  // start within the owning sequence's timeline
  double startTime = 0;     // game time when made (stand-alone tweens and sequences)
  std::function<void()> onComplete;

  // Sequences only.
  std::vector<std::uint32_t> children;  // in the order added
  float pausedEndSeconds = 0;           // end of the timeline including intervals
  float lastStartSeconds = 0;           // where a joined tween starts

  bool isSequence() const { return property == TweenProperty::Sequence; }
};

}  // namespace sr
