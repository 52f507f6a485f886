#pragma once
// The engine's own sine, cosine, tangent and their inverses: the same bits from every
// compiler and C library the game is built with. The C libraries of the desktop (glibc) and
// of the browser build (emscripten's musl) round some results differently in the last bit,
// and a replayed run must end in the same state on both, so everything that places or turns
// objects (rotations, eases, the track's swinging obstacles, the camera's projection) calls
// these instead of std::sin and company. Sound and mesh building may keep the library's.
//
// Each is computed in double with only +, -, *, / and sqrt (which IEEE 754 defines to the
// bit) from a reduction of the argument and a polynomial; the float forms round that double
// once. Accuracy: within 1 ulp of the true value for floats; a few ulp of a double for the
// double forms, for arguments up to about 1e6 (game times and angles stay far below).
// NaN gives NaN, an infinite argument to sin, cos or tan gives NaN.

namespace sr::trig {

double sin(double radians);
double cos(double radians);
float sin(float radians);
float cos(float radians);
float tan(float radians);
// In radians: asin and acos of x in -1..1 (NaN outside), atan2 of y, x in -pi..pi with the
// C library's rules for zeros and signs (atan2(+0, -1) = pi, atan2(-0, -1) = -pi).
float asin(float x);
float acos(float x);
float atan2(float y, float x);
double atan(double x);

}  // namespace sr::trig
