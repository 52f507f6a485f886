// Object placement: world values through the hierarchy, re-parenting both ways, moving and
// turning about the object's own axes, looking along a direction; the cached world
// placement against one composed afresh from the locals, whatever the order of changes
// and reads.
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace sr::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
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

// The world placement of `o` composed from the local values of its chain, with no cache.
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
Placement composed(const Object& o) {
  if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
  const Placement p = composed(*o.parent());
  return {p.position + p.rotation * scaled(p.scale, o.localPosition()), p.rotation * o.localRotation(),
          scaled(p.scale, o.localScale())};
}

void expectNear(Quat a, Quat b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
  EXPECT_NEAR(a.w, b.w, 1e-4f);
}

// A parent marks its children when it moves only if it knows it has any: whichever way a
// child came under it (and whatever left before), a read-back child must follow its
// parent's next move, and one that left must not.
TEST_F(Transform, AParentsMoveReachesChildrenHoweverTheyCameUnderIt) {
  enum class Way { Created, ReparentedKeepingPlace, ReparentedKeepingLocals, CopiedUnder, AfterAnotherLeft };
  const Way ways[] = {Way::Created, Way::ReparentedKeepingPlace, Way::ReparentedKeepingLocals, Way::CopiedUnder,
                      Way::AfterAnotherLeft};
  for (Way way : ways) {
    SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
    Object& holder = world().create("Holder");
    holder.setLocalPosition({0, 0, 5});
    Object* leaver = nullptr;
    Object* kid = nullptr;
    switch (way) {
      case Way::Created: kid = &world().create("Kid", &holder); break;
      case Way::ReparentedKeepingPlace: kid = &world().create("Kid"); ASSERT_TRUE(kid->setParent(&holder, true)); break;
      case Way::ReparentedKeepingLocals: kid = &world().create("Kid"); ASSERT_TRUE(kid->setParent(&holder, false)); break;
      case Way::CopiedUnder: {  // a copied tree, its inner object made under the copy
        Object& original = world().create("Original");
        world().create("Inner", &original).setLocalPosition({0, 0, 1});
        kid = &engine->instantiate(original, &holder);
        break;
      }
      case Way::AfterAnotherLeft:
        leaver = &world().create("Leaver", &holder);
        ASSERT_TRUE(leaver->setParent(nullptr));  // the holder is childless for a moment
        kid = &world().create("Kid", &holder);
        break;
    }
    kid->setLocalPosition({1, 0, 0});
    const Vec3 before = kid->position();  // now fresh, as is the holder
    Object* inner = kid->find("Inner");
    const Vec3 innerBefore = inner ? inner->position() : Vec3{};
    holder.setLocalPosition(holder.localPosition() + Vec3{0, 3, 0});
    expectNear(kid->position(), before + Vec3{0, 3, 0});
    if (inner) expectNear(inner->position(), innerBefore + Vec3{0, 3, 0});
    if (leaver) expectNear(leaver->position(), {0, 0, 5});

    // Once its only child is gone the holder moves alone, and a new child follows it again.
    world().destroy(*kid);
    frames(1);
    holder.setLocalPosition({0, 0, 0});
    Object& late = world().create("Late", &holder);
    late.setLocalPosition({0, 1, 0});
    expectNear(late.position(), {0, 1, 0});
    holder.setLocalPosition({2, 0, 0});
    expectNear(late.position(), {2, 1, 0});
    world().destroy(holder);
    if (leaver) world().destroy(*leaver);
    frames(1);
  }
}

// A chain of four objects changed and read in a long scripted mix: moves (a fresh object
// places itself at once, a stale one waits for its read), turns and scalings and their
// undoing (an object neither turned nor scaled places its children the short way; these make
// the object and all below it fully stale, also below a node that a parent's move left
// stale in position only), world-space moves, and reads of one value of one object, which
// refresh only part of the chain. Every read must equal the placement composed afresh.
TEST_F(Transform, CachedPlacementEqualsTheComposedOneThroughAnyMixOfChangesAndReads) {
  Object* chain[4] = {parent, child, &world().create("Grandchild", child), nullptr};
  chain[3] = &world().create("GreatGrandchild", chain[2]);
  enum Step { Move, Turn, Scale, Unturn, MoveInWorld, ReadPosition, ReadRotation, ReadScale, StepCount };
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int i = 0; i < 2000; ++i) {
    Object& o = *chain[next(4)];
    const float a = static_cast<float>(next(200)) / 10 - 10;
    SCOPED_TRACE("step " + std::to_string(i) + " on " + o.name());
    switch (next(StepCount)) {
      case Move: o.setLocalPosition(o.localPosition() + Vec3{a, -a / 2, 1}); break;
      case Turn: o.setLocalRotation(o.localRotation() * Quat::angleAxis(a * 9, {1, 2, 3})); break;
      case Scale: o.setLocalScale({1 + (a + 10) / 40, 1, 1 + (10 - a) / 40}); break;
      case Unturn:  // neither turned nor scaled: placed the short way while its parents are too
        o.setLocalRotation(Quat{});
        o.setLocalScale(Vec3::one());
        break;
      case MoveInWorld: {
        const Vec3 target{a, a * 2, -a};
        o.setPosition(target);
        expectNear(o.position(), target, 1e-3f);  // through the parents' inverse and back
        break;
      }
      case ReadPosition: expectNear(o.position(), composed(o).position); break;
      case ReadRotation: expectNear(o.rotation(), composed(o).rotation); break;
      case ReadScale: expectNear(o.lossyScale(), composed(o).scale); break;
    }
    // Keep the values in range, so that the tolerance means the same throughout.
    if (o.localPosition().lengthSquared() > 400) o.setLocalPosition({0, 1, 0});
  }
  for (Object* o : chain) {
    expectNear(o->position(), composed(*o).position);
    expectNear(o->rotation(), composed(*o).rotation);
    expectNear(o->lossyScale(), composed(*o).scale);
  }
}

// A parent with many children marks them in a walk of its own (in pairs, asking ahead); every
// child must follow each move, whatever the count, around the sizes where the walk changes
// form and at its tail. A grandchild must follow too.
TEST_F(Transform, EveryChildOfALargeFamilyFollowsItsParentsMoves) {
  for (int count : {1, 2, 3, 1023, 1024, 1025, 1056, 1057, 3000}) {
    SCOPED_TRACE("children " + std::to_string(count));
    Object& head = world().create("P");
    std::vector<Object*> children;
    for (int i = 0; i < count; ++i) {
      Object& c = world().create("C" + std::to_string(i), &head);
      c.setLocalPosition({static_cast<float>(i), 0, 0});
      children.push_back(&c);
    }
    Object& grandchild = world().create("G", children.back());
    grandchild.setLocalPosition({0, 1, 0});
    for (int move = 1; move <= 3; ++move) {
      head.setLocalPosition({0, 0, static_cast<float>(move)});
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(children[static_cast<std::size_t>(i)]->position(), (Vec3{static_cast<float>(i), 0, static_cast<float>(move)}))
            << "child " << i << " after move " << move;
      ASSERT_EQ(grandchild.position(), (Vec3{static_cast<float>(count - 1), 1, static_cast<float>(move)}));
    }
    world().destroy(head);
    frames(1);
  }
}

}  // namespace
}  // namespace sr::test
