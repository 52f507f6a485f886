#pragma once
// Ease curves for tweens: each maps the linear progress t in 0..1 of a tween to the share of
// the way it has moved, with ease(0) = 0 and ease(1) = 1. Header for the tween service and
// for game code that picks a curve.

namespace sr {

enum class Ease : unsigned char {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

// The curve a tween gets unless told otherwise, set here and nowhere else. Out-quad starts
// fast and settles gently, which reads well for the pops, pulses and flights the game tweens
// without naming a curve, and it never overshoots, so a scale tween to 0 ends at 0 without
// flipping the object inside out on the way.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for linear progress `t`; t is clamped to 0..1 first.
float easeValue(Ease ease, float t);

}  // namespace sr
