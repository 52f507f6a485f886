// The pointer: pressed, held and released as one frame sees them, the "Mouse X" axis, and
// the primary pointer among several touches with the multi-touch switch on and off.
#include "engine/input/pointer_input.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace sr::test {
namespace {

struct FrameCase {
  std::optional<bool> mouseDown;  // what the backend reports before the frame, if anything
  Vec2 at;
  bool pressed, held, released;
};

TEST(PointerInputTest, PressHoldAndReleaseAreSeenInTheirFrames) {
  const FrameCase frames[] = {
      {std::nullopt, {0, 0}, false, false, false},
      {true, {100, 200}, true, true, false},
      {std::nullopt, {100, 200}, false, true, false},
      {true, {130, 200}, false, true, false},  // a move
      {false, {130, 200}, false, false, true},
      {std::nullopt, {130, 200}, false, false, false},
  };
  PointerInput pointer;
  int i = 0;
  for (const FrameCase& f : frames) {
    if (f.mouseDown) pointer.setPointer(*f.mouseDown, f.at);
    pointer.latch();
    EXPECT_EQ(pointer.pressedThisFrame(), f.pressed) << "frame " << i;
    EXPECT_EQ(pointer.held(), f.held) << "frame " << i;
    EXPECT_EQ(pointer.releasedThisFrame(), f.released) << "frame " << i;
    EXPECT_EQ(pointer.position(), f.at) << "frame " << i;
    ++i;
  }
}

TEST(PointerInputTest, ATapBetweenTwoFramesIsPressedAndReleasedInOne) {
  PointerInput pointer;
  pointer.setPointer(true, {10, 20});
  pointer.setPointer(false, {12, 20});
  pointer.latch();
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.pressPosition(), (Vec2{10, 20}));
  EXPECT_EQ(pointer.position(), (Vec2{12, 20}));
  pointer.latch();
  EXPECT_FALSE(pointer.pressedThisFrame());
  EXPECT_FALSE(pointer.releasedThisFrame());
}

TEST(PointerInputTest, MouseXIsThisFramesHorizontalMoveTimesTheSensitivity) {
  struct Case {
    const char* name;
    float sensitivity;
    float fromX, toX;
    float axis;
  };
  const Case cases[] = {
      {"DefaultTenPixelsReadOne", PointerInput::DefaultMouseAxisSensitivity, 500, 510, 1.0f},
      {"Leftwards", PointerInput::DefaultMouseAxisSensitivity, 500, 470, -3.0f},
      {"Sensitivity", 0.02f, 500, 550, 1.0f},
      {"NoMove", 0.1f, 500, 500, 0.0f},
  };
  for (const Case& c : cases) {
    PointerInput pointer;
    pointer.setMouseAxisSensitivity(c.sensitivity);
    pointer.setPointer(true, {c.fromX, 900});
    pointer.latch();
    EXPECT_EQ(pointer.mouseXAxis(), 0) << c.name << ": the frame of the press has no move";
    pointer.setPointer(true, {c.toX, 940});  // vertical movement does not count
    pointer.latch();
    EXPECT_FLOAT_EQ(pointer.mouseXAxis(), c.axis) << c.name;
    pointer.latch();
    EXPECT_EQ(pointer.mouseXAxis(), 0) << c.name << ": held still in the next frame";
  }
}

TEST(PointerInputTest, MouseXIsZeroWhenThePointerIsNotHeld) {
  PointerInput pointer;
  pointer.setPointer(false, {100, 100});  // a hovering mouse
  pointer.latch();
  pointer.setPointer(false, {300, 100});
  pointer.latch();
  EXPECT_EQ(pointer.mouseXAxis(), 0);
  pointer.setPointer(true, {300, 100});
  pointer.latch();
  pointer.setPointer(true, {340, 100});
  pointer.setPointer(false, {360, 100});  // moved, then lifted before the frame
  pointer.latch();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.mouseXAxis(), 0);
}

TEST(PointerInputTest, TheFirstTouchIsThePrimaryPointerAndOthersNeverTakeOver) {
  for (bool multiTouch : {false, true}) {
    SCOPED_TRACE(multiTouch ? "multi-touch on" : "multi-touch off");
    PointerInput pointer;
    pointer.setMultiTouchEnabled(multiTouch);
    pointer.setTouch(4, true, {200, 1000});
    pointer.latch();
    EXPECT_TRUE(pointer.pressedThisFrame());

    pointer.setTouch(7, true, {900, 500});   // a second finger
    pointer.setTouch(7, true, {950, 500});
    pointer.setPointer(true, {10, 10});      // and the mouse: neither moves the pointer
    pointer.setTouch(4, true, {220, 1000});
    pointer.latch();
    EXPECT_FALSE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.position(), (Vec2{220, 1000}));
    EXPECT_EQ(pointer.deltaPixels(), (Vec2{20, 0}));
    ASSERT_EQ(pointer.touchCount(), multiTouch ? 2 : 1);
    EXPECT_EQ(pointer.touch(0).touchId, 4);
    if (multiTouch) {
      EXPECT_EQ(pointer.touch(1).position, (Vec2{950, 500}));
    }

    pointer.setTouch(4, false, {220, 1000});  // the first finger lifts; the second stays
    pointer.latch();
    EXPECT_TRUE(pointer.releasedThisFrame());
    EXPECT_FALSE(pointer.held());
    EXPECT_EQ(pointer.touchCount(), multiTouch ? 1 : 0);

    pointer.setTouch(7, true, {990, 500});
    pointer.latch();
    EXPECT_FALSE(pointer.pressedThisFrame()) << "a finger that went down second never becomes primary";
    EXPECT_EQ(pointer.mouseXAxis(), 0);

    pointer.setTouch(7, false, {990, 500});
    pointer.setPointer(false, {10, 10});
    pointer.setTouch(2, true, {400, 400});  // all up: the next contact is primary again
    pointer.latch();
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.pressPosition(), (Vec2{400, 400}));
  }
}

// In the running engine the pointer is latched first, so every stage of a frame sees the
// same values; the headless runner feeds it from its script.
class PointerInEngine : public EngineTest {};

TEST_F(PointerInEngine, ADragReadsAsMouseXInEachFrameOfIt) {
  engine->pointer().setMouseAxisSensitivity(0.05f);
  const double frame = runner->frameSeconds();
  runner->schedule({0, true, {300, 900}});  // each event lands in the frame that follows it
  for (int i = 1; i <= 4; ++i) runner->schedule({i * frame + frame / 2, true, {300 + 30.0f * i, 900}});
  runner->schedule({5 * frame + frame / 2, false, {420, 900}});
  std::vector<float> axis;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    axis.push_back(engine->pointer().mouseXAxis());
  }
  // The press frame, four moves of 30 pixels, the release frame.
  EXPECT_EQ(axis, (std::vector<float>{0, 1.5f, 1.5f, 1.5f, 1.5f, 0}));
}

}  // namespace
}  // namespace sr::test
