// The headless loop: fixed frame times and scripted pointer input seen by components as a
// person's finger would be (pressed, held, released, moved).
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class PointerWatcher : public Component {
 public:
  static constexpr const char* TypeName = "PointerWatcher";
  std::vector<std::string> seen;
  void update() override {
    const PointerInput& p = engine().pointer();
    std::string frame = std::to_string(engine().clock().frameCount());
    if (p.pressedThisFrame()) seen.push_back(frame + " press " + std::to_string(static_cast<int>(p.position().x)));
    if (p.held() && !p.pressedThisFrame() && p.deltaPixels().x != 0)
      seen.push_back(frame + " move " + std::to_string(static_cast<int>(p.deltaPixels().x)));
    if (p.releasedThisFrame()) seen.push_back(frame + " release");
  }
};

TEST_F(EngineTest, ScriptedDragIsPressMovesAndRelease) {
  PointerWatcher& w = world().create("W").add<PointerWatcher>();
  frames(1);  // frame 1: start
  // Press at 100 px during frame 2, move to 400 px over 3 frames, release after.
  runner->scheduleDrag(runner->frameSeconds() * 1.5, Vec2{100, 500}, Vec2{400, 500}, runner->frameSeconds() * 3);
  frames(8);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"2 press 100", "3 move 100", "4 move 100", "5 move 100", "6 release"}));
  EXPECT_NEAR(engine->clock().gameTime(), 9.0 / 60.0, 1e-6);  // float frame times summed
  EXPECT_FLOAT_EQ(engine->clock().deltaTime(), 1.0f / 60.0f);
}

TEST_F(EngineTest, TapBetweenTwoFramesStillCounts) {
  PointerWatcher& w = world().create("W").add<PointerWatcher>();
  frames(1);
  engine->pointer().setPointer(true, {10, 10});
  engine->pointer().setPointer(false, {10, 10});
  frames(1);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"2 press 10", "2 release"}));
}

// A frame longer than the clock allows counts as the clock's limit, and so it does for the
// scripted input: an event lands in the frame that really ends after it.
TEST_F(EngineTest, AnOverlongFrameTimeCountsAsTheClockLimitForScriptedInputToo) {
  PointerWatcher& w = world().create("W").add<PointerWatcher>();
  HeadlessRunner slow(*engine, 0.5f);
  slow.schedule({0.4, true, {10, 10}});  // after the first counted frame's end (1/3 s)
  slow.runFrames(2);
  EXPECT_NEAR(engine->clock().gameTime(), 2 * Clock::MaxFrameSeconds, 1e-6);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"2 press 10"}));
}

}  // namespace
}  // namespace sr::test
