// Where colliders stand: the object's world transform places them, scale included, and the
// contacts follow from that. Each case puts one collider near a thin trigger wall and asks
// whether they touch.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"

#include <functional>

namespace sr::test {
namespace {

struct PlacementCase {
  const char* name;
  std::function<void(Object& object, Object& parent)> setUp;  // the object is a child of parent
  Vec3 wallAt;                                                // a thin wall facing z (or x, below)
  bool wallFacesX;
  bool touches;
};

class ColliderPlacement : public EngineTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ColliderPlacement, ScaleAndTurnsOfTheObjectAndItsParentsShapeTheCollider) {
  const PlacementCase& c = GetParam();
  Object& parent = world().create("Parent");
  Object& object = world().create("Object", &parent);
  c.setUp(object, parent);
  Object& wall = world().create("Wall");
  wall.setPosition(c.wallAt);
  BoxCollider& w = wall.add<BoxCollider>();
  w.isTrigger = true;
  w.size = c.wallFacesX ? Vec3{0.04f, 10, 10} : Vec3{10, 10, 0.04f};
  engine->runFrame(HeadlessRunner::DefaultFrameSeconds);
  EXPECT_EQ(engine->physics().contactCount(), c.touches ? 1 : 0);
}

// The step places unturned boxes by a short way of its own; it must stand exactly where the
// whole shape stands, or contacts would differ on a face, and must refuse everything else.
TEST_P(ColliderPlacement, TheShortWayForUnturnedBoxesMatchesTheWholeShape) {
  const PlacementCase& c = GetParam();
  Object& parent = world().create("Parent");
  Object& object = world().create("Object", &parent);
  c.setUp(object, parent);
  const Collider& collider = *object.get<Collider>();
  const WorldShape whole = placeShape(collider);
  const Quat turn = object.rotation();
  const bool unturnedBox = collider.shapeKind() == ShapeKind::Box && turn.x == 0 && turn.y == 0 && turn.z == 0;
  Vec3 centre, extent;
  ASSERT_EQ(placeUnturnedBox(collider, centre, extent), unturnedBox);
  if (!unturnedBox) return;
  const Aabb wholeBounds = whole.bounds();
  EXPECT_EQ(centre, whole.centre);
  EXPECT_EQ(extent, whole.extent());
  EXPECT_EQ(centre - extent, wholeBounds.min);
  EXPECT_EQ(centre + extent, wholeBounds.max);
}

Vec3 onlyZ(float z) { return {0, 0, z}; }

const PlacementCase placementCases[] = {
    // A 1 m box stretched to 4 m along z reaches z = 2.
    {"StretchedBoxReaches", [](Object& o, Object&) { o.add<BoxCollider>(); o.setLocalScale({1, 1, 4}); }, onlyZ(1.95f), false, true},
    {"StretchedBoxStopsShort", [](Object& o, Object&) { o.add<BoxCollider>(); o.setLocalScale({1, 1, 4}); }, onlyZ(2.1f), false, false},
    // Its centre is scaled with it: centre z 1 at scale 2 stands at z 2, reaching 3.
    {"ScaledCentre", [](Object& o, Object&) {
       o.add<BoxCollider>().center = {0, 0, 1};
       o.setLocalScale({1, 1, 2});
     }, onlyZ(2.95f), false, true},
    {"ScaledCentreStopsShort", [](Object& o, Object&) {
       o.add<BoxCollider>().center = {0, 0, 1};
       o.setLocalScale({1, 1, 2});
     }, onlyZ(3.1f), false, false},
    // The parent's scale counts too: a 1 m box under a parent of scale 2, at local z 1.
    {"ParentScale", [](Object& o, Object& p) {
       p.setLocalScale({2, 2, 2});
       o.setLocalPosition({0, 0, 1});
       o.add<BoxCollider>();
     }, onlyZ(2.95f), false, true},
    {"ParentScaleStopsShort", [](Object& o, Object& p) {
       p.setLocalScale({2, 2, 2});
       o.setLocalPosition({0, 0, 1});
       o.add<BoxCollider>();
     }, onlyZ(3.05f), false, false},
    // A stretched box turned a quarter about y reaches along x instead.
    {"TurnedStretchedBoxAlongX", [](Object& o, Object&) {
       o.add<BoxCollider>();
       o.setLocalScale({1, 1, 4});
       o.setLocalEulerAngles({0, 90, 0});
     }, {1.95f, 0, 0}, true, true},
    {"TurnedStretchedBoxNotAlongZ", [](Object& o, Object&) {
       o.add<BoxCollider>();
       o.setLocalScale({1, 1, 4});
       o.setLocalEulerAngles({0, 90, 0});
     }, onlyZ(1.0f), false, false},
    // A sphere keeps round: its radius takes the largest axis scale.
    {"SphereTakesLargestScale", [](Object& o, Object&) { o.add<SphereCollider>(); o.setLocalScale({1, 3, 1}); }, onlyZ(1.45f), false, true},
    {"SphereStopsShort", [](Object& o, Object&) { o.add<SphereCollider>(); o.setLocalScale({1, 3, 1}); }, onlyZ(1.6f), false, false},
    // A capsule along z: its height scales with z (2 m becomes 4 m).
    {"CapsuleHeightScales", [](Object& o, Object&) {
       CapsuleCollider& c = o.add<CapsuleCollider>();
       c.axis = CapsuleAxis::Z;
       o.setLocalScale({1, 1, 2});
     }, onlyZ(1.95f), false, true},
    {"CapsuleHeightStopsShort", [](Object& o, Object&) {
       CapsuleCollider& c = o.add<CapsuleCollider>();
       c.axis = CapsuleAxis::Z;
       o.setLocalScale({1, 1, 2});
     }, onlyZ(2.1f), false, false},
    // An upright capsule: its radius takes the larger of the two other scales (0.5 -> 1).
    {"CapsuleRadiusScales", [](Object& o, Object&) { o.add<CapsuleCollider>(); o.setLocalScale({2, 1, 1}); }, onlyZ(0.95f), false, true},
    {"CapsuleRadiusStopsShort", [](Object& o, Object&) { o.add<CapsuleCollider>(); o.setLocalScale({2, 1, 1}); }, onlyZ(1.1f), false, false},
    // A capsule laid along x by its axis, under a parent turned a quarter about y: along z.
    {"CapsuleAxisTurnedByParent", [](Object& o, Object& p) {
       o.add<CapsuleCollider>().axis = CapsuleAxis::X;
       p.setLocalEulerAngles({0, 90, 0});
     }, onlyZ(0.95f), false, true},
    // A negative scale mirrors but does not shrink.
    {"NegativeScale", [](Object& o, Object&) { o.add<BoxCollider>(); o.setLocalScale({1, 1, -4}); }, onlyZ(-1.95f), false, true},
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, ColliderPlacement, ::testing::ValuesIn(placementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
