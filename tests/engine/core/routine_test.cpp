// Routines and calls scheduled by name: waits in game time, real time and frames, nested
// routines, and the rule that both end with their owner.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

using Lines = std::vector<std::string>;

class Waiter : public Component {
 public:
  static constexpr const char* TypeName = "Waiter";
  static void reflect(TypeBuilder<Waiter>& t) { t.operation("Ring", &Waiter::ring); }
  std::vector<std::string> log;
  void ring() { log.push_back("ring@" + std::to_string(engine().clock().frameCount())); }

  Routine sequence() {
    log.push_back("begin@" + std::to_string(engine().clock().frameCount()));
    co_await nextFrame();
    log.push_back("frame@" + std::to_string(engine().clock().frameCount()));
    co_await seconds(0.5f);
    log.push_back("half@" + std::to_string(engine().clock().frameCount()));
    co_await inner();
    log.push_back("end@" + std::to_string(engine().clock().frameCount()));
  }
  Routine inner() {
    log.push_back("inner@" + std::to_string(engine().clock().frameCount()));
    co_await realSeconds(0.1f);
    log.push_back("inner-done@" + std::to_string(engine().clock().frameCount()));
  }
  Routine forever() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  int ticks = 0;
};

class Routines : public EngineTest {
 protected:
  void SetUp() override {
    engine->registry().add<Waiter>();
    Object& o = world().create("W");
    waiter = &o.add<Waiter>();
    frames(1);  // frame 1
  }
  Waiter* waiter = nullptr;
};

TEST_F(Routines, WaitsResumeOnTheRightFrames) {
  waiter->startRoutine(waiter->sequence());  // runs to its first wait at once
  EXPECT_EQ(waiter->log, Lines{"begin@1"});
  frames(1);
  EXPECT_EQ(waiter->log.back(), "frame@2");
  frames(29);  // 0.5 s after frame 2 is frame 32
  EXPECT_EQ(waiter->log.back(), "frame@2");
  frames(1);
  EXPECT_EQ(waiter->log.back(), "inner@32");
  frames(6);  // 0.1 s = 6 frames
  EXPECT_EQ(waiter->log, (Lines{"begin@1", "frame@2", "half@32", "inner@32", "inner-done@38", "end@38"}));
  EXPECT_EQ(engine->routines().runningCount(), 0);
}

// Awaited routines that end without waiting, and a chain of three that all end on the same
// resume: each hands over to the one that awaited it within that frame.
class Nester : public Component {
 public:
  static constexpr const char* TypeName = "Nester";
  static void reflect(TypeBuilder<Nester>&) {}
  std::vector<std::string> log;
  std::string at(const char* what) { return what + std::string("@") + std::to_string(engine().clock().frameCount()); }

  Routine outer() {
    log.push_back(at("outer"));
    co_await middle();
    log.push_back(at("outer-on"));
    co_await nextFrame();
    log.push_back(at("outer-done"));
  }
  Routine middle() {
    co_await instant();  // ends inside this await
    log.push_back(at("middle"));
    co_await waitsTwoFrames();
    log.push_back(at("middle-done"));
  }
  Routine instant() {
    log.push_back(at("instant"));
    co_return;
  }
  Routine waitsTwoFrames() {
    co_await nextFrame();
    co_await nextFrame();
    log.push_back(at("leaf-done"));
  }
};

TEST_F(Routines, AwaitedRoutinesHandBackOnTheFrameTheyEnd) {
  engine->registry().add<Nester>();
  Nester& nester = world().create("N").add<Nester>();
  nester.startRoutine(nester.outer());
  EXPECT_EQ(nester.log, (Lines{"outer@1", "instant@1", "middle@1"}));
  frames(2);
  EXPECT_EQ(nester.log, (Lines{"outer@1", "instant@1", "middle@1", "leaf-done@3", "middle-done@3", "outer-on@3"}));
  frames(1);
  EXPECT_EQ(nester.log.back(), "outer-done@4");
  EXPECT_EQ(engine->routines().runningCount(), 0);

  nester.startRoutine(nester.outer());  // stopped half-way: the whole chain goes, nothing leaks
  frames(1);
  world().destroy(nester.object());
  frames(3);
  EXPECT_EQ(engine->routines().runningCount(), 0);
}

TEST_F(Routines, EndWithTheirOwnerHiddenOrDestroyed) {
  waiter->startRoutine(waiter->forever());
  waiter->invokeLater("Ring", 0.2f);
  frames(3);
  EXPECT_EQ(waiter->ticks, 4);
  waiter->object().setActive(false);
  waiter->object().setActive(true);  // shown again: what was running stays ended
  frames(20);
  EXPECT_EQ(waiter->ticks, 4);
  EXPECT_TRUE(waiter->log.empty());
  EXPECT_EQ(engine->routines().runningCount(), 0);
  EXPECT_EQ(engine->scheduledCalls().pendingCount(), 0);

  waiter->startRoutine(waiter->forever());
  waiter->invokeLater("Ring", 0.5f);
  world().destroy(waiter->object());
  frames(40);  // no resumption of a freed component (the sanitizer build would see it)
  EXPECT_EQ(engine->routines().runningCount(), 0);
  EXPECT_EQ(engine->scheduledCalls().pendingCount(), 0);
}

TEST_F(Routines, ScheduledCallsRunByNameAfterTheirDelayInOrder) {
  waiter->invokeLater("Ring", 0.1f);   // frame 1 + 6 = 7
  waiter->invokeLater("Ring", 0.05f);  // frame 1 + 3 = 4
  frames(2);
  EXPECT_TRUE(waiter->log.empty());
  frames(1);
  EXPECT_EQ(waiter->log, Lines{"ring@4"});
  frames(3);
  EXPECT_EQ(waiter->log, (Lines{"ring@4", "ring@7"}));
  waiter->invokeLater("Ring", 0.1f);
  waiter->cancelInvokes("Ring");
  frames(10);
  EXPECT_EQ(waiter->log.size(), 2u);
}

TEST_F(Routines, UnknownOperationIsReportedOnceAndPlayGoesOn) {
  waiter->invokeLater("NoSuchThing", 0);
  waiter->invokeLater("NoSuchThing", 0);
  frames(2);
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    reports += line.find("has no operation \"NoSuchThing\"") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(engine->log().contains("object \"W\""));
}

TEST(Clock, FrameTimeIsLimitedToAThirdOfASecondAndGameTimeNeverResets) {
  Clock clock;
  clock.beginFrame(2.0f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(clock.realDeltaTime(), 1.0f / 3.0f);
  clock.beginFrame(-1.0f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  clock.beginFrame(0.25f);
  EXPECT_NEAR(clock.gameTime(), 1.0 / 3.0 + 0.25, 1e-6);
  EXPECT_EQ(clock.frameCount(), 3u);
}

}  // namespace
}  // namespace sr::test
