// The narrow tests on placed shapes: pairs just touching and just apart, for every kind,
// turned and not, and moves that pass through, beside and short of each other. Each case
// is checked both ways round, since the sweep test works in the frame of the second shape.
#include "engine/physics/shape_overlap.h"

#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sr::test {
namespace {

WorldShape box(Vec3 centre, Vec3 size, float yawDegrees = 0) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.centre = centre;
  s.half = size * 0.5f;
  if (yawDegrees != 0) {
    const Quat q = Quat::angleAxis(yawDegrees, Vec3::up());
    s.axes[0] = q * Vec3::right();
    s.axes[1] = q * Vec3::up();
    s.axes[2] = q * Vec3::forward();
    s.axisAligned = false;
  }
  return s;
}

WorldShape sphere(Vec3 centre, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.centre = centre;
  s.radius = radius;
  s.half = {};
  s.axisAligned = false;
  return s;
}

WorldShape capsule(Vec3 centre, Vec3 axis, float halfSegment, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.centre = centre;
  s.axes[0] = axis.normalized();
  s.half = {halfSegment, 0, 0};
  s.radius = radius;
  s.axisAligned = false;
  return s;
}

// A box given exactly as the physics step placed it (the bits matter below).
WorldShape placedBox(Vec3 centre, Vec3 axis0, Vec3 axis1, Vec3 axis2, Vec3 half) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.centre = centre;
  s.axes[0] = axis0;
  s.axes[1] = axis1;
  s.axes[2] = axis2;
  s.half = half;
  s.axisAligned = false;
  return s;
}

struct OverlapCase {
  const char* name;
  WorldShape a, b;
  bool overlap;
};

class ShapesOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapesOverlap, DecidesTouchingBothWaysRound) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap);
  EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap);
}

const float Gap = 0.01f;
const float Root2 = std::sqrt(2.0f);

const OverlapCase overlapCases[] = {
    {"BoxesTouchFaceToFace", box({0, 0, 0}, {1, 1, 1}), box({0, 0, 1}, {1, 1, 1}), true},
    {"BoxesApart", box({0, 0, 0}, {1, 1, 1}), box({0, 0, 1 + Gap}, {1, 1, 1}), false},
    {"BoxesApartSideways", box({0, 0, 0}, {1, 1, 1}), box({1 + Gap, 0, 0.2f}, {1, 1, 1}), false},
    // A cube turned 45 degrees reaches sqrt(2)/2 along x.
    {"TurnedBoxCornerIn", box({0, 0, 0}, {1, 1, 1}, 45), box({0.5f + Root2 / 2 - Gap, 0, 0}, {1, 1, 1}), true},
    {"TurnedBoxCornerOut", box({0, 0, 0}, {1, 1, 1}, 45), box({0.5f + Root2 / 2 + Gap, 0, 0}, {1, 1, 1}), false},
    // Near the corner of its bounds, which the turned cube does not fill.
    {"TurnedBoxBoundsCornerEmpty", box({0, 0, 0}, {1, 1, 1}, 45), sphere({0.6f, 0, 0.6f}, 0.2f), false},
    {"SphereOnBoxFace", sphere({0, 0, 1 - Gap}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
    {"SphereOffBoxCorner", sphere({0.5f + 0.36f, 0.5f + 0.36f, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), false},
    {"SphereOnBoxCorner", sphere({0.5f + 0.34f, 0.5f + 0.34f, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
    {"SpheresTouch", sphere({0, 0, 0}, 0.5f), sphere({0, 0.99f, 0}, 0.5f), true},
    {"SpheresApart", sphere({0, 0, 0}, 0.5f), sphere({0, 1.01f, 0}, 0.5f), false},
    {"CapsuleSideOnBox", capsule({0, 0, 0}, {0, 1, 0}, 0.5f, 0.4f), box({0, 0, 0.9f - Gap}, {2, 2, 1}), true},
    {"CapsuleSideOffBox", capsule({0, 0, 0}, {0, 1, 0}, 0.5f, 0.4f), box({0, 0, 0.9f + Gap}, {2, 2, 1}), false},
    {"CapsuleCapOnSphere", capsule({0, 0, 0}, {0, 1, 0}, 0.5f, 0.4f), sphere({0, 1.2f - Gap, 0}, 0.3f), true},
    {"CapsuleCapOffSphere", capsule({0, 0, 0}, {0, 1, 0}, 0.5f, 0.4f), sphere({0, 1.2f + Gap, 0}, 0.3f), false},
    {"CrossedCapsules", capsule({0, 0, 0}, {1, 0, 0}, 2, 0.2f), capsule({0, 0.39f, 0}, {0, 0, 1}, 2, 0.2f), true},
    {"CrossedCapsulesApart", capsule({0, 0, 0}, {1, 0, 0}, 2, 0.2f), capsule({0, 0.41f, 0}, {0, 0, 1}, 2, 0.2f), false},
    // Far along the track the small gaps still count.
    {"FarAlongTheTrackApart", box({0, 0, 1900}, {1, 1, 1}), sphere({0.3f, 0, 1900 + 0.5f + 0.5f + 0.02f}, 0.5f), false},
    {"FarAlongTheTrackTouching", box({0, 0, 1900}, {1, 1, 1}), sphere({0.3f, 0, 1900 + 0.5f + 0.5f - 0.02f}, 0.5f), true},
    // A spinning bar 3 cm from a standing box: on the way the search met a flat tetrahedron
    // with a point repeated, whose faces have an edge of no length (once a division by zero).
    {"TurnedBarJustBesideABox",
     placedBox({0x1p+2f, 0x1.666666p-1f, 0x1.f4p+7f}, {0x1.462cfcp-1f, 0, -0x1.8aa7f4p-1f}, {0, 1, 0},
               {0x1.8aa7f4p-1f, 0, 0x1.462cfcp-1f}, {0x1.cp+1f, 0x1.99999ap-2f, 0x1p-2f}),
     placedBox({0x1.6b3bbap+1f, 0x1.ccccccp-1f, 0x1.f4b32ep+7f}, {1, 0, 0x1.8cc7dp-15f}, {0, 1, 0},
               {-0x1.8cc7dp-15f, 0, 1}, {0x1.333334p-2f, 0x1.ccccccp-1f, 0x1.333334p-2f}),
     false},
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, ShapesOverlap, ::testing::ValuesIn(overlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& c) { return std::string(c.param.name); });

struct MoveCase {
  const char* name;
  WorldShape a;  // where it ends
  Vec3 moveA;
  WorldShape b;
  Vec3 moveB;
  bool touched;
};

class ShapesMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ShapesMove, TestsTheWholeMoveBothWaysRound) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(shapesTouchedDuringMove(c.a, c.moveA, c.b, c.moveB), c.touched);
  EXPECT_EQ(shapesTouchedDuringMove(c.b, c.moveB, c.a, c.moveA), c.touched);
}

const Vec3 Still{};
const Vec3 Run{0, 0, 6.7f};

const MoveCase moveCases[] = {
    {"BoxThroughThinBox", box({0, 0, 6.7f}, {1, 1, 1}), Run, box({0, 0, 3}, {4, 4, 0.1f}), Still, true},
    {"BoxStopsShort", box({0, 0, 2}, {1, 1, 1}), {0, 0, 2}, box({0, 0, 3}, {4, 4, 0.1f}), Still, false},
    {"BoxPassesBeside", box({2.6f, 0, 6.7f}, {1, 1, 1}), Run, box({0, 0, 3}, {4, 4, 0.1f}), Still, false},
    {"SphereThroughTurnedBox", sphere({0, 0, 6.7f}, 0.5f), Run, box({0, 0, 3}, {4, 4, 0.1f}, 30), Still, true},
    {"CapsuleThroughThinBox", capsule({0, 0, 6.7f}, {0, 1, 0}, 0.5f, 0.4f), Run, box({0, 0, 3}, {4, 4, 0.1f}), Still, true},
    // Diagonal path that passes the corner of a box on the outside.
    {"SphereMissesCornerDiagonally", sphere({4, 0, 4}, 0.2f), {4, 0, 4}, box({2, 0, 0}, {1, 1, 1}), Still, false},
    {"SphereClipsCornerDiagonally", sphere({4, 0, 4}, 0.2f), {4, 0, 4}, box({1.2f, 0, 0.8f}, {1, 1, 1}), Still, true},
    // Both move the same way: they keep their distance.
    {"MovingTogetherApart", box({0, 0, 6.7f}, {1, 1, 1}), Run, box({0, 0, 8.7f}, {1, 1, 1}), Run, false},
    // Moving towards each other, crossing in the middle.
    {"CrossingEachOther", sphere({0, 0, 5}, 0.3f), {0, 0, 10}, box({0, 0, -5}, {1, 1, 0.2f}, 15), {0, 0, -10}, true},
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, ShapesMove, ::testing::ValuesIn(moveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
