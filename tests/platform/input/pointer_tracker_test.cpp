// Pointer events into the engine's contacts: a touch arrives twice (as a finger and as a
// mouse event made from it, by SDL or by the browser) and must count once; fingers get small
// touch ids; a second finger never takes the pointer; losing the window lifts everything held.
#include "platform/input/pointer_tracker.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

class PointerTrackerTest : public ::testing::Test {
 protected:
  // One frame's latch; returns whether the primary pointer was pressed in it.
  bool latchPressed() {
    input.latch();
    return input.pressedThisFrame();
  }
  PointerInput input;
  PointerTracker tracker{input};
};

TEST_F(PointerTrackerTest, ATouchAndTheMouseEventsSdlMakesOfItAreOneTap) {
  // What SDL delivers for one tap on a touch screen, in its order.
  tracker.finger(0x7fff00001234, true, {100, 200});
  tracker.mouseButton(true, {100, 200}, /*fromTouch=*/true);
  EXPECT_TRUE(latchPressed());
  EXPECT_EQ(input.touchCount(), 1);
  tracker.mouseMoved({130, 200}, true);
  tracker.finger(0x7fff00001234, true, {130, 200});
  input.latch();
  EXPECT_FLOAT_EQ(input.deltaPixels().x, 30) << "moved once, not twice";
  tracker.finger(0x7fff00001234, false, {130, 200});
  tracker.mouseButton(false, {130, 200}, true);
  input.latch();
  EXPECT_TRUE(input.releasedThisFrame());
  EXPECT_FALSE(input.held());
  EXPECT_FALSE(latchPressed()) << "no second press from the synthesised mouse";
}

TEST_F(PointerTrackerTest, FingersGetSmallTouchIdsAndASecondOneNeverTakesThePointer) {
  tracker.finger(-5, true, {10, 10});  // SDL's ids are arbitrary, negative ones too
  tracker.finger(900000000000, true, {500, 500});
  input.latch();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).touchId, 0);
  EXPECT_EQ(input.touch(1).touchId, 1);
  EXPECT_EQ(input.position(), (Vec2{10, 10})) << "the first finger is the pointer";
  tracker.finger(900000000000, true, {700, 500});
  input.latch();
  EXPECT_EQ(input.position(), (Vec2{10, 10}));
  tracker.finger(-5, false, {10, 10});
  tracker.finger(42, true, {300, 300});  // takes the free id 0 again
  input.latch();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).touchId, 1);
  EXPECT_EQ(input.touch(1).touchId, 0) << "the lifted finger's id is given again";
  tracker.finger(12345, false, {1, 1});  // never seen landing: ignored
  EXPECT_EQ(tracker.heldFingerCount(), 2);
}

TEST_F(PointerTrackerTest, AHoveringMouseMovesNothingAndLosingTheWindowLiftsEverything) {
  tracker.mouseMoved({50, 50}, false);
  EXPECT_FALSE(latchPressed());
  EXPECT_FALSE(input.held());
  tracker.mouseButton(true, {60, 60}, false);
  tracker.mouseButton(true, {60, 60}, false);  // a repeated down changes nothing
  EXPECT_TRUE(latchPressed());
  tracker.mouseMoved({80, 60}, false);
  tracker.finger(3, true, {400, 400});
  input.latch();
  EXPECT_FLOAT_EQ(input.deltaPixels().x, 20);
  tracker.releaseAll();
  input.latch();
  EXPECT_TRUE(input.releasedThisFrame());
  EXPECT_FALSE(input.held());
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(tracker.heldFingerCount(), 0);
}

}  // namespace
}  // namespace sr::test
