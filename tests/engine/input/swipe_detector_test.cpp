// The swipe detector: a quick stroke calls the bound handler with its direction, an
// abandoned one calls the cancel handler, and a tap or a still hold calls nothing. On the
// default 1080-pixel-wide screen a stroke begins at 32.4 pixels and is a swipe at 129.6
// pixels within 0.3 s.
#include "engine/input/swipe_detector.h"

#include "tests/support/engine_fixture.h"
#include "tests/support/operation_recorder.h"

#include <string>
#include <vector>

namespace sr::test {
namespace {

constexpr Vec2 Centre{540, 960};

class SwipeTest : public EngineTest {
 protected:
  SwipeTest() { engine->registry().add<OperationRecorder>(); }

  // A scene with the steering object's handlers bound to a detector; `extraFields` are more
  // fields of the detector.
  void loadSteering(const std::string& extraFields = "") {
    assets.write("scenes/run.json", R"({"objects": [
      {"name": "Steering", "components": [{"type": "Recorder"}]},
      {"name": "Input", "components": [{"type": "SwipeDetector", "target": "Steering",
        "swipeOperation": "OnSwipe", "cancelOperation": "OnSwipeCanceled")" + extraFields + "}]}]}");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/run.json"));
  }

  // Drags from the centre by `move` over `seconds`, after holding still for `holdSeconds`,
  // then releases and lets a few frames pass.
  void stroke(Vec2 move, double seconds, double holdSeconds = 0) {
    double now = engine->clock().gameTime();
    if (holdSeconds > 0) runner->schedule({now, true, Centre});
    runner->scheduleDrag(now + holdSeconds, Centre, Centre + move, seconds);
    runner->runSeconds(holdSeconds + seconds + 0.1);
  }

  std::vector<std::string>& calls() { return find("Steering")->get<OperationRecorder>()->calls; }
};

struct StrokeCase {
  const char* name;
  Vec2 move;
  double seconds;
  double holdSeconds;
  std::vector<std::string> calls;
};

TEST_F(SwipeTest, QuickStrokesAreSwipesInTheirLongerAxis) {
  const StrokeCase cases[] = {
      {"Right", {200, 0}, 0.1, 0, {"OnSwipe Right"}},
      {"Left", {-200, 0}, 0.1, 0, {"OnSwipe Left"}},
      {"UpIsTowardsTheTopOfTheScreen", {0, -200}, 0.1, 0, {"OnSwipe Up"}},
      {"Down", {0, 200}, 0.1, 0, {"OnSwipe Down"}},
      {"MostlyRight", {150, -100}, 0.1, 0, {"OnSwipe Right"}},
      {"MostlyDown", {-100, 150}, 0.1, 0, {"OnSwipe Down"}},
      {"DiagonalCountsAsHorizontal", {-150, 150}, 0.1, 0, {"OnSwipe Left"}},
      {"JustLongEnough", {130, 0}, 0.25, 0, {"OnSwipe Right"}},
      {"OneFrameFlick", {300, 0}, 0, 0, {"OnSwipe Right"}},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    loadSteering();
    stroke(c.move, c.seconds, c.holdSeconds);
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(SwipeTest, AStrokeThatBeganAndWasAbandonedIsCanceledOnce) {
  const StrokeCase cases[] = {
      {"LiftedShort", {80, 0}, 0.1, 0, {"OnSwipeCanceled"}},
      {"TooSlow", {400, 0}, 1.5, 0, {"OnSwipeCanceled"}},  // begun early, still short at 0.3 s
      {"Tap", {0, 0}, 0, 0, {}},
      {"TooSmallToBegin", {25, 10}, 0.1, 0, {}},
      {"HeldStillThenFlicked", {300, 0}, 0.05, 0.5, {}},  // past 0.3 s before it ever moved
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    loadSteering();
    stroke(c.move, c.seconds, c.holdSeconds);
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(SwipeTest, ASlowDragIsCanceledWhenItEndsNotWhileItGoesOn) {
  loadSteering();
  runner->scheduleDrag(0, Centre, Centre + Vec2{400, 0}, 1.5);  // begun at once, far too slow
  runner->runSeconds(1.4);
  ASSERT_TRUE(engine->pointer().held());
  EXPECT_TRUE(calls().empty());
  runner->runSeconds(0.3);
  EXPECT_EQ(calls(), std::vector<std::string>{"OnSwipeCanceled"});
}

TEST_F(SwipeTest, ADirectionTheSceneDoesNotListIsACancel) {
  loadSteering(R"(, "directions": ["Left", "Right"])");
  stroke({0, -300}, 0.1);
  stroke({-300, 0}, 0.1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"OnSwipeCanceled", "OnSwipe Left"}));
}

TEST_F(SwipeTest, TheSwipeIsReportedWhileTheFingerIsStillDown) {
  loadSteering();
  runner->schedule({0, true, Centre});
  runner->schedule({0.05, true, Centre + Vec2{200, 0}});
  runner->runSeconds(0.1);
  ASSERT_TRUE(engine->pointer().held());
  EXPECT_EQ(calls(), std::vector<std::string>{"OnSwipe Right"});
  // Going on, and back, in the same stroke reports nothing more.
  runner->schedule({0.15, true, Centre + Vec2{-200, 0}});
  runner->schedule({0.2, false, Centre + Vec2{-200, 0}});
  runner->runSeconds(0.2);
  EXPECT_EQ(calls(), std::vector<std::string>{"OnSwipe Right"});
}

TEST_F(SwipeTest, DistancesScaleWithTheScreenWidth) {
  engine->screen().setSize(540, 960);  // 100 pixels here are 200 on the reference screen
  loadSteering();
  stroke({100, 0}, 0.1);
  EXPECT_EQ(calls(), std::vector<std::string>{"OnSwipe Right"});
}

TEST_F(SwipeTest, HidingTheDetectorMidStrokeDropsTheStroke) {
  loadSteering();
  runner->schedule({0, true, Centre});
  runner->schedule({0.05, true, Centre + Vec2{60, 0}});  // begun
  runner->runSeconds(0.1);
  find("Input")->setActive(false);
  runner->schedule({0.15, false, Centre + Vec2{60, 0}});
  runner->runSeconds(0.1);
  find("Input")->setActive(true);
  stroke({-200, 0}, 0.1);
  EXPECT_EQ(calls(), std::vector<std::string>{"OnSwipe Left"});
}

TEST_F(SwipeTest, AQueuedSwipeIsReportedInTheNextFrameWithoutAStroke) {
  // What an input script's "swipe" and "swipe-cancel" do: no pointer moves, the detectors
  // report in the input stage of the next frame, a direction they do not take as a cancel.
  loadSteering(R"(, "directions": ["Left", "Right"])");
  engine->input().queueSwipe(SwipeDirection::Right);
  engine->input().queueSwipe(SwipeDirection::Up);
  engine->input().queueSwipeCancel();
  EXPECT_TRUE(calls().empty());
  frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"OnSwipe Right", "OnSwipeCanceled", "OnSwipeCanceled"}));
  EXPECT_FALSE(engine->pointer().pressedThisFrame());
  frames(1);
  EXPECT_EQ(calls().size(), 3u);  // reported once

  // With no detector enabled the queue is dropped, not kept for a later one.
  find("Input")->setActive(false);
  engine->input().queueSwipe(SwipeDirection::Left);
  frames(1);
  find("Input")->setActive(true);
  frames(1);
  EXPECT_EQ(calls().size(), 3u);
}

TEST_F(SwipeTest, ABadDirectionInTheSceneIsRefusedWithItsPlace) {
  assets.write("scenes/bad.json", "{\"objects\": [{\"name\": \"Input\", \"components\": [\n"
                                  "  {\"type\": \"SwipeDetector\", \"directions\": [\"Left\", \"Sideways\"]}]}]}");
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* part : {"assets/scenes/bad.json:2:", "object \"Input\"", "SwipeDetector.directions",
                           "expected one of \"Left\" \"Right\" \"Up\" \"Down\"", "\"Sideways\""})
    EXPECT_NE(line.find(part), std::string::npos) << line << "\nlacks: " << part;
  EXPECT_EQ(find("Input"), nullptr);
}

}  // namespace
}  // namespace sr::test
