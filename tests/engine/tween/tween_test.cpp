// Tweens: sequences with append, join, interval and delays landing on their values at their
// times, one-axis and whole-vector moves in world and local space, eases, completion
// callbacks, and tweens whose objects are destroyed under them.
#include "engine/tween/tween_system.h"
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

// Frames of 1/32 s: every time below is a whole number of frames, exact in floats.
constexpr float FrameSeconds = 1.0f / 32.0f;

class TweenTest : public EngineTest {
 protected:
  void SetUp() override { runner = std::make_unique<HeadlessRunner>(*engine, FrameSeconds); }

  TweenSystem& tweens() { return engine->tweens(); }
  double now() const { return engine->clock().gameTime(); }
  // Runs frames until game time reaches `seconds` (from 0, when the tweens below are made).
  void runTo(double seconds) {
    while (now() + 1e-9 < seconds) frames(1);
  }
  // A callback that notes its name and the game time it ran at.
  std::function<void()> note(const std::string& name) {
    return [this, name] { done.push_back({name, now()}); };
  }

  struct Done {
    std::string name;
    double at;
  };
  std::vector<Done> done;
};

TEST_F(TweenTest, ASequenceWithAppendJoinIntervalAndDelaysEndsOnItsValuesAtItsTimes) {
  Object& a = world().create("A");
  Object& b = world().create("B");
  // Timeline from 0: 0.25 s of start delay; A rises 2 m over 0.5 s while, joined to it, it
  // grows to 3 over 0.25 s; a 0.125 s pause; then, after its own 0.0625 s delay, B slides
  // to x = 4 over 0.25 s. So: scale done at 0.5, rise at 0.75, slide at 1.1875.
  TweenSequence seq = tweens().sequence();
  seq.setDelay(0.25f);
  seq.append(tweens().moveLocalY(a, 2, 0.5f).setEase(Ease::Linear).onComplete(note("rise")));
  seq.join(tweens().scale(a, 3.0f, 0.25f).setEase(Ease::Linear).onComplete(note("grow")));
  seq.interval(0.125f);
  seq.append(tweens().moveLocalX(b, 4, 0.25f).setEase(Ease::Linear).setDelay(0.0625f).onComplete(note("slide")));
  seq.onComplete(note("sequence"));
  EXPECT_FLOAT_EQ(seq.durationSeconds(), 0.9375f);

  runTo(0.25);
  EXPECT_EQ(a.localPosition(), Vec3{});  // still in the start delay
  runTo(0.5);
  EXPECT_NEAR(a.localPosition().y, 1.0f, 1e-5f);  // half way up
  EXPECT_EQ(a.localScale(), (Vec3{3, 3, 3}));
  // B's slide has not started: it will start from wherever B is then.
  b.setLocalPosition({1, 0, 0});
  runTo(1.0625);
  EXPECT_NEAR(b.localPosition().x, 2.5f, 1e-5f);  // half way from 1 to 4
  EXPECT_EQ(a.localPosition(), (Vec3{0, 2, 0}));
  runTo(1.5);
  EXPECT_EQ(b.localPosition(), (Vec3{4, 0, 0}));
  EXPECT_FALSE(seq.alive());

  ASSERT_EQ(done.size(), 4u);
  const Done expected[] = {{"grow", 0.5}, {"rise", 0.75}, {"slide", 1.1875}, {"sequence", 1.1875}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(done[i].name, expected[i].name);
    EXPECT_NEAR(done[i].at, expected[i].at, 1e-9) << done[i].name;
  }
}

TEST_F(TweenTest, AStartDelayReadsTheStartValueWhenTheTweenStarts) {
  Object& o = world().create("O");
  Tween t = tweens().moveLocalX(o, 10, 0.5f).setEase(Ease::Linear).setDelay(0.25f);
  runTo(0.125);
  o.setLocalPosition({6, 0, 0});
  runTo(0.5);  // half way through: from 6 towards 10
  EXPECT_NEAR(o.localPosition().x, 8.0f, 1e-5f);
  EXPECT_TRUE(t.alive());
  runTo(0.75);
  EXPECT_FLOAT_EQ(o.localPosition().x, 10.0f);
  EXPECT_FALSE(t.alive());
}

TEST_F(TweenTest, AWorldOneAxisMoveLeavesTheOtherAxesToTheParent) {
  Object& carrier = world().create("Carrier");
  Object& rider = world().create("Rider", &carrier);
  rider.setLocalPosition({0, 1, 0});
  tweens().moveZ(rider, 10, 1.0f).setEase(Ease::Linear);
  for (int i = 0; i < 40; ++i) {
    carrier.translate({0.5f, 0, 0}, Space::World);  // the parent drifts sideways
    frames(1);
  }
  EXPECT_FLOAT_EQ(rider.position().z, 10.0f);
  EXPECT_FLOAT_EQ(rider.position().x, carrier.position().x);  // still carried in x
  EXPECT_FLOAT_EQ(rider.position().y, 1.0f);
}

TEST_F(TweenTest, ALocalOneAxisMoveLeavesTheOtherAxesToOtherCode) {
  Object& parent = world().create("Parent");
  parent.setPosition({100, 0, 0});
  Object& panel = world().create("Panel", &parent);
  tweens().moveLocalY(panel, -4.2f, 0.5f);
  runTo(0.25);
  panel.setLocalPosition({3, panel.localPosition().y, 7});
  runTo(0.5);
  EXPECT_EQ(panel.localPosition(), (Vec3{3, -4.2f, 7}));
}

TEST_F(TweenTest, WholeVectorMovesInWorldAndLocalSpace) {
  Object& parent = world().create("Parent");
  parent.setPosition({10, 0, 0});
  Object& w = world().create("W", &parent);
  Object& l = world().create("L", &parent);
  tweens().move(w, {1, 2, 3}, 0.25f);
  tweens().moveLocal(l, {1, 2, 3}, 0.25f);
  runTo(0.25);
  EXPECT_EQ(w.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(w.localPosition(), (Vec3{-9, 2, 3}));
  EXPECT_EQ(l.position(), (Vec3{11, 2, 3}));
}

TEST_F(TweenTest, EasesAndTheDefaultEase) {
  struct Point {
    Ease ease;
    float t, value;
  };
  const Point points[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.5f * (1 - std::cos(0.25f * Pi))},
      {Ease::OutSine, 0.5f, std::sin(0.25f * Pi)},
  };
  for (const Point& p : points) EXPECT_NEAR(easeValue(p.ease, p.t), p.value, 1e-6f);
  for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutSine, DefaultEase}) {
    EXPECT_EQ(easeValue(e, 0), 0.0f);
    EXPECT_EQ(easeValue(e, 1), 1.0f);
    EXPECT_EQ(easeValue(e, 2), 1.0f);  // clamped
  }
  // A tween that names no curve, alone or in a sequence, follows the default one.
  Object& alone = world().create("Alone");
  Object& inSequence = world().create("InSequence");
  tweens().moveLocalX(alone, 1, 1.0f);
  tweens().sequence().append(tweens().moveLocalX(inSequence, 1, 1.0f));
  runTo(0.25);
  EXPECT_NEAR(alone.localPosition().x, easeValue(DefaultEase, 0.25f), 1e-5f);
  EXPECT_NEAR(inSequence.localPosition().x, easeValue(DefaultEase, 0.25f), 1e-5f);
}

TEST_F(TweenTest, CompletionCallbacksRunOnceAndMayStartTheNextTween) {
  Object& o = world().create("O");
  Tween first = tweens().scale(o, {2, 1, 1}, 0.25f).onComplete([&] {
    note("first")();
    tweens().scale(o, {1, 1, 1}, 0.25f).onComplete(note("back"));
  });
  Tween killed = tweens().moveLocalY(o, 5, 0.25f).onComplete(note("killed"));
  killed.kill();
  runTo(1);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].name, "first");
  EXPECT_NEAR(done[0].at, 0.25, 1e-9);
  EXPECT_EQ(done[1].name, "back");
  EXPECT_NEAR(done[1].at, 0.5, 1e-9);  // made during the callbacks of 0.25, timed from there
  EXPECT_EQ(o.localScale(), Vec3::one());
  EXPECT_FLOAT_EQ(o.localPosition().y, 0.0f);  // the killed tween moved nothing
  EXPECT_FALSE(first.alive());
  EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedEndsQuietly) {
  Object& doomed = world().create("Doomed");
  Object& other = world().create("Other");
  Object& owner = world().create("Owner");
  Tween alone = tweens().moveLocalX(doomed, 10, 1.0f).setEase(Ease::Linear).onComplete(note("alone"));
  TweenSequence seq = tweens().sequence();
  seq.append(tweens().moveLocalX(other, 10, 1.0f).setEase(Ease::Linear).onComplete(note("part")));
  seq.join(tweens().moveLocalY(doomed, 10, 1.0f));
  seq.onComplete(note("sequence"));
  // A tween on a live object whose callback belongs to an object that goes.
  Tween linked = tweens().moveLocalZ(other, 10, 1.0f).linkTo(owner).onComplete(note("linked"));
  runTo(0.5);
  world().destroy(doomed);  // gone at the end of this frame
  world().destroy(owner);
  frames(1);
  const float otherXWhenItWent = other.localPosition().x;
  const float otherZWhenItWent = other.localPosition().z;
  runTo(2);
  EXPECT_FALSE(alone.alive());
  EXPECT_FALSE(seq.alive());
  EXPECT_FALSE(linked.alive());
  EXPECT_TRUE(done.empty());  // no callback of any of them
  // The sequence ended as a whole: its part on the surviving object stopped too.
  EXPECT_FLOAT_EQ(other.localPosition().x, otherXWhenItWent);
  EXPECT_FLOAT_EQ(other.localPosition().z, otherZWhenItWent);
  EXPECT_EQ(tweens().runningCount(), 0);
}

TEST_F(TweenTest, ATweenDoesNotJoinTwoSequencesOrOneAfterItStarted) {
  Object& o = world().create("O");
  Tween t = tweens().moveLocalX(o, 1, 0.5f);
  TweenSequence first = tweens().sequence();
  first.append(t);
  tweens().sequence().append(t);
  EXPECT_TRUE(engine->log().contains("already part of a sequence"));
  Tween started = tweens().moveLocalY(o, 1, 0.5f);
  frames(1);
  tweens().sequence().append(started);
  EXPECT_TRUE(engine->log().contains("already started"));
  runTo(1);
  EXPECT_EQ(o.localPosition(), (Vec3{1, 1, 0}));
}

}  // namespace
}  // namespace sr::test
