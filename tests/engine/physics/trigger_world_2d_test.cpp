// The screen-space trigger world: enter when an overlap begins, to both objects, for circles
// and turned boxes; separate from the 3D world.
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "tests/engine/physics/trigger_log.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

using Lines = std::vector<std::string>;

class Triggers2D : public EngineTest {
 protected:
  Object& circle(const std::string& name, Vec2 at, float radius, bool trigger) {
    Object& o = world().create(name);
    o.setPosition({at.x, at.y, 0});
    CircleCollider2D& c = o.add<CircleCollider2D>();
    c.radius = radius;
    c.isTrigger = trigger;
    o.add<TriggerLog>();
    return o;
  }
  Object& rect(const std::string& name, Vec2 at, Vec2 size, bool trigger, float turnDegrees = 0) {
    Object& o = world().create(name);
    o.setPosition({at.x, at.y, 0});
    o.setEulerAngles({0, 0, turnDegrees});
    BoxCollider2D& c = o.add<BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    o.add<TriggerLog>();
    return o;
  }
};

TEST_F(Triggers2D, AFlyingIconReportsEnterOnceWhenItReachesTheBox) {
  // A gem icon flying up the screen into the HUD's gem box, a trigger.
  Object& icon = circle("Icon", {540, 1500}, 20, false);
  rect("GemBox", {540, 1800}, {200, 100}, true);
  frames(1);
  EXPECT_EQ(takeLines(), Lines{});
  icon.setPosition({540, 1735, 0});  // its top (1755) is past the box's bottom (1750)
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"GemBox.enter2D(Icon)", "Icon.enter2D(GemBox)"}));
  icon.setPosition({540, 1800, 0});
  frames(2);
  EXPECT_EQ(takeLines(), Lines{});
  // Out and back in: a new overlap, a new enter.
  icon.setPosition({540, 1500, 0});
  frames(1);
  icon.setPosition({540, 1800, 0});
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"GemBox.enter2D(Icon)", "Icon.enter2D(GemBox)"}));
}

TEST_F(Triggers2D, ShapesMeetByTheirTrueOutlines) {
  // A box turned 45 degrees about z is a diamond: a circle near the corner of its unturned
  // outline misses it, one near the diamond's tip touches it.
  rect("Diamond", {0, 0}, {100, 100}, true, 45);
  circle("InOldCorner", {45, 45}, 5, false);      // inside the unturned square's corner
  circle("NearTip", {78, 0}, 10, false);          // the tip is at 70.7
  circle("PastTip", {82, 0}, 10, false);
  rect("TurnedBar", {300, 0}, {200, 10}, false, 90);  // stands upright: 10 wide, 200 tall
  circle("AboveBar", {300, 90}, 5, true);
  circle("WhereBarWouldLie", {340, 0}, 5, true);  // on the bar were it not turned
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"Diamond.enter2D(NearTip)", "NearTip.enter2D(Diamond)", "AboveBar.enter2D(TurnedBar)",
                                "TurnedBar.enter2D(AboveBar)"}));
}

TEST_F(Triggers2D, SolidsSwitchedOffHiddenAnd3DCollidersTakeNoPart) {
  circle("SolidA", {0, 0}, 10, false);
  circle("SolidB", {5, 0}, 10, false);
  circle("Off", {100, 0}, 10, true).get<CircleCollider2D>()->setEnabled(false);
  circle("Target", {100, 5}, 10, false);
  Object& hidden = circle("Hidden", {200, 0}, 10, true);
  hidden.setActive(false);
  circle("Other", {200, 5}, 10, false);
  // A 3D trigger on top of a 2D collider: different worlds.
  Object& volume = world().create("Volume");
  volume.add<BoxCollider>().isTrigger = true;
  volume.setPosition({0, 0, 0});
  frames(1);
  EXPECT_EQ(takeLines(), Lines{});
  hidden.setActive(true);
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"Hidden.enter2D(Other)", "Other.enter2D(Hidden)"}));
}

TEST_F(Triggers2D, ADestroyedPartnersOverlapEndsAndItsSlotStartsAfresh) {
  Object& first = circle("First", {0, 0}, 10, false);
  circle("Zone", {0, 0}, 50, true);
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"Zone.enter2D(First)", "First.enter2D(Zone)"}));
  world().destroy(first);
  frames(2);
  EXPECT_EQ(engine->triggers2D().contactCount(), 0);
  circle("Second", {0, 0}, 10, false);
  frames(1);
  EXPECT_EQ(takeLines(), (Lines{"Zone.enter2D(Second)", "Second.enter2D(Zone)"}));
  EXPECT_EQ(engine->triggers2D().colliderCount(), 2);
}

}  // namespace
}  // namespace sr::test
