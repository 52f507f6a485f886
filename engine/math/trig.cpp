#include "engine/math/trig.h"

#include <cmath>
#include <limits>

namespace sr::trig {
namespace {

constexpr double HalfPi = 1.57079632679489661923;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoOverPi = 0.63661977236758134308;
// pi/2 in three parts: the first two have their low bits zero, so k * part is exact for the
// quadrant counts k of any argument below about 1e6 and the reduction loses nothing.
constexpr double HalfPi1 = 1.5707963267341256e+00;  // the first 33 bits
constexpr double HalfPi2 = 6.077100506303966e-11;   // the next 33
constexpr double HalfPi3 = 2.0222662487959506e-21;  // the rest

bool isNan(double x) { return x != x; }

// x in [-pi/4, pi/4]: the Taylor series, whose first left-out term is below 1e-19 there.
double sinKernel(double x) {
  const double x2 = x * x;
  double p = -1.0 / 1307674368000.0;                  // -1/15!
  p = p * x2 + 1.0 / 6227020800.0;                    // 1/13!
  p = p * x2 - 1.0 / 39916800.0;                      // -1/11!
  p = p * x2 + 1.0 / 362880.0;                        // 1/9!
  p = p * x2 - 1.0 / 5040.0;                          // -1/7!
  p = p * x2 + 1.0 / 120.0;                           // 1/5!
  p = p * x2 - 1.0 / 6.0;                             // -1/3!
  return x + x * x2 * p;
}

double cosKernel(double x) {
  const double x2 = x * x;
  double p = 1.0 / 20922789888000.0;                  // 1/16!
  p = p * x2 - 1.0 / 87178291200.0;                   // -1/14!
  p = p * x2 + 1.0 / 479001600.0;                     // 1/12!
  p = p * x2 - 1.0 / 3628800.0;                       // -1/10!
  p = p * x2 + 1.0 / 40320.0;                         // 1/8!
  p = p * x2 - 1.0 / 720.0;                           // -1/6!
  p = p * x2 + 1.0 / 24.0;                            // 1/4!
  return 1.0 - 0.5 * x2 + x2 * x2 * p;
}

// radians = quadrant * pi/2 + reduced, reduced in [-pi/4, pi/4].
struct Reduced {
  double reduced;
  int quadrant;  // 0..3
};

Reduced reduce(double radians) {
  const double k = std::floor(radians * TwoOverPi + 0.5);
  const double r = ((radians - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
  const double wrapped = k - 4.0 * std::floor(k * 0.25);
  return {r, static_cast<int>(wrapped)};
}

// atan of x in [0, 1]: two halvings of the angle (atan x = 2 atan(x / (1 + sqrt(1 + x^2))))
// bring it below tan(pi/16) ~ 0.2, where the series converges fast.
double atanSmall(double x) {
  for (int i = 0; i < 2; ++i) x = x / (1.0 + std::sqrt(1.0 + x * x));
  const double x2 = x * x;
  double p = 0;
  for (int n = 21; n >= 1; --n) p = p * x2 + ((n % 2) ? 1.0 : -1.0) / (2.0 * n - 1.0);
  return 4.0 * x * p;
}

}  // namespace

double sin(double radians) {
  if (isNan(radians) || std::fabs(radians) == std::numeric_limits<double>::infinity())
    return std::numeric_limits<double>::quiet_NaN();
  if (radians == 0) return radians;  // keeps the sign of zero
  const Reduced r = reduce(radians);
  switch (r.quadrant) {
    case 0: return sinKernel(r.reduced);
    case 1: return cosKernel(r.reduced);
    case 2: return -sinKernel(r.reduced);
    default: return -cosKernel(r.reduced);
  }
}

double cos(double radians) {
  if (isNan(radians) || std::fabs(radians) == std::numeric_limits<double>::infinity())
    return std::numeric_limits<double>::quiet_NaN();
  const Reduced r = reduce(radians);
  switch (r.quadrant) {
    case 0: return cosKernel(r.reduced);
    case 1: return -sinKernel(r.reduced);
    case 2: return -cosKernel(r.reduced);
    default: return sinKernel(r.reduced);
  }
}

float sin(float radians) { return static_cast<float>(sin(static_cast<double>(radians))); }
float cos(float radians) { return static_cast<float>(cos(static_cast<double>(radians))); }

float tan(float radians) {
  const double x = radians;
  return static_cast<float>(sin(x) / cos(x));
}

double atan(double x) {
  if (isNan(x)) return x;
  const double a = std::fabs(x);
  const double result = a <= 1.0 ? atanSmall(a) : HalfPi - atanSmall(1.0 / a);
  return x < 0 ? -result : (x == 0 ? x : result);
}

float atan2(float y, float x) {
  const double dy = y, dx = x;
  if (isNan(dy) || isNan(dx)) return std::numeric_limits<float>::quiet_NaN();
  const bool negativeY = std::signbit(y);
  if (dy == 0) {  // on the x axis: 0 or pi, with the sign of y (a negative zero counts)
    const double angle = std::signbit(x) ? Pi : 0.0;
    return static_cast<float>(negativeY ? -angle : angle);
  }
  if (dx == 0) return static_cast<float>(negativeY ? -HalfPi : HalfPi);
  double angle;
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  if (std::isinf(ax) || std::isinf(ay)) {
    const double quarter = std::isinf(ay) ? (std::isinf(ax) ? HalfPi * 0.5 : HalfPi) : 0.0;
    angle = dx < 0 ? Pi - quarter : quarter;
  } else {
    const double first = ay <= ax ? atan(ay / ax) : HalfPi - atan(ax / ay);  // in [0, pi/2]
    angle = dx < 0 ? Pi - first : first;
  }
  return static_cast<float>(negativeY ? -angle : angle);
}

float asin(float x) {
  const double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
  if (d == 0) return x;
  const double c = std::sqrt((1.0 - d) * (1.0 + d));
  if (c == 0) return static_cast<float>(d > 0 ? HalfPi : -HalfPi);
  return static_cast<float>(atan(d / c));
}

float acos(float x) {
  const double d = x;
  if (!(d >= -1.0 && d <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
  const double s = std::sqrt((1.0 - d) * (1.0 + d));
  if (d == 0) return static_cast<float>(HalfPi);
  const double first = atan(s / std::fabs(d));  // in [0, pi/2]
  return static_cast<float>(d > 0 ? first : Pi - first);
}

}  // namespace sr::trig
