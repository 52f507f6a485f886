// Object placement: world values through the hierarchy, re-parenting both ways, moving and
// turning about the object's own axes, looking along a direction.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Transform : public EngineTest {
 protected:
  void SetUp() override {
    parent = &world().create("Parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    child = &world().create("Child", parent);
    child->setLocalPosition({0, 0, 1});
  }
  Object* parent = nullptr;
  Object* child = nullptr;
};

TEST_F(Transform, WorldPlacementFollowsEveryParentChange) {
  expectNear(child->position(), {12, 0, 0});  // 1 m along the parent's z (world +x), scaled by 2
  parent->setPosition({0, 0, 0});  // a read in between must not leave a stale cache
  expectNear(child->position(), {2, 0, 0});
  Object& grandchild = world().create("Grandchild", child);
  grandchild.setLocalPosition({0, 1, 0});
  expectNear(grandchild.position(), {2, 2, 0});
  parent->setLocalEulerAngles({0, 0, 0});
  expectNear(grandchild.position(), {0, 2, 2});
  EXPECT_EQ(parent->find("Child/Grandchild"), &grandchild);
  EXPECT_EQ(world().find("Parent/Child/Grandchild"), &grandchild);
  EXPECT_EQ(parent->find("Child/Nobody"), nullptr);
}

TEST_F(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
  Object& other = world().create("Other");
  other.setPosition({0, 5, 0});
  Vec3 before = child->position();
  ASSERT_TRUE(child->setParent(&other, true));
  expectNear(child->position(), before);
  EXPECT_NEAR(child->lossyScale().x, 2, 1e-5f);
  EXPECT_EQ(other.childCount(), 1);
  EXPECT_EQ(parent->childCount(), 0);

  ASSERT_TRUE(child->setParent(parent, false));
  expectNear(child->localPosition(), before - Vec3{0, 5, 0});  // the locals it had under Other
  EXPECT_FALSE(parent->setParent(child));  // a cycle is refused
  ASSERT_TRUE(child->setParent(nullptr, true));
  EXPECT_EQ(world().roots().back(), child);
}

TEST_F(Transform, MovesAndTurnsAboutItsOwnAxes) {
  Object& o = world().create("Mover");
  o.setEulerAngles({0, 90, 0});
  o.translate({0, 0, 2});  // forward is world +x
  expectNear(o.position(), {2, 0, 0});
  o.translate({0, 0, 2}, Space::World);
  expectNear(o.position(), {2, 0, 2});
  o.rotate(Vec3{0, 90, 0});
  expectNear(o.forward(), {0, 0, -1});
  o.lookAlong({0, 0, 1});
  expectNear(o.forward(), {0, 0, 1});
  o.lookAlong({0, 0, 0});  // no direction: the rotation stays
  expectNear(o.forward(), {0, 0, 1});
  expectNear(o.inverseTransformPoint(o.transformPoint({1, 2, 3})), {1, 2, 3});
}

}  // namespace
}  // namespace sr::test
