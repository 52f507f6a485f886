// Rotations: the Euler convention (Z, then X, then Y) and the helpers built on it.
#include "engine/math/quat.h"

#include <gtest/gtest.h>

namespace sr {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, EulerComposesZThenXThenY) {
  // A roll of 90 about z turns +x into +y; a pitch of 90 about x then turns +y into +z; a
  // yaw of 90 about y then turns +z into +x. Any other order sends +x elsewhere.
  Quat q = Quat::fromEuler(90, 90, 90);
  expectNear(q * Vec3::right(), Vec3::right());
  expectNear(Quat::fromEuler(0, 90, 0) * Vec3::forward(), Vec3::right());
}

TEST(Quat, EulerRoundTripsAndWraps) {
  struct Case { Vec3 in, out; };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-20, 0, 0}, {340, 0, 0}},
      {{0, 370, 0}, {0, 10, 0}},
      {{45, -135, 60}, {45, 225, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    expectNear(Quat::fromEuler(c.in).eulerDegrees(), c.out);
  }
}

TEST(Quat, LookRotationPointsForwardAlongTheDirection) {
  const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
  for (Vec3 d : directions) expectNear(Quat::lookRotation(d).forward(), d.normalized());
  EXPECT_EQ(Quat::lookRotation(Vec3{}).w, 1.0f);
}

TEST(Scalar, AngleLerpTakesTheShorterWay) {
  EXPECT_NEAR(angleLerp(350, 20, 0.5f), 365, 1e-3f);
  EXPECT_NEAR(angleLerp(20, 350, 1.0f), -10, 1e-3f);
  EXPECT_NEAR(angleLerp(0, 90, 2.0f), 90, 1e-3f);  // t is clamped
}

}  // namespace
}  // namespace sr
