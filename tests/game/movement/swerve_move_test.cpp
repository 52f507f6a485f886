// Steering: the steering object slides along world x under the "Mouse X" axis, eased and
// clamped, stays at the side limit while the drag holds it there, glides to the centre line
// when locked, and takes full-strength pushes from swipes. The axis reads 0.1 per pixel the
// pointer moves in a frame, so a move of 10 pixels is a full deflection.
#include "engine/input/swipe_detector.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "tests/game/movement/runner_fixture.h"

#include <cmath>
#include <optional>
#include <ostream>

namespace sr {
void PrintTo(SwipeDirection direction, std::ostream* os) { *os << swipeDirectionName(direction); }
}  // namespace sr

namespace sr::test {
namespace {

constexpr float Dt = 1.0f / 60.0f;

class SwerveMoveTest : public RunnerTest {
 protected:
  void SetUp() override {
    bootRunnerLevel();
    // Steady drags here move fast enough to count as flicks; the swipe tests switch the
    // detector back on.
    steeringObject().get<SwipeDetector>()->setEnabled(false);
  }

  // Holds the pointer and moves it `pixelsPerFrame` in each of `frameCount` frames of `dt`.
  void drag(float pixelsPerFrame, int frameCount, float dt = Dt) {
    if (!engine->pointer().held()) {
      press(540);
      frame(dt);
    }
    for (int i = 0; i < frameCount; ++i) {
      moveTo(engine->pointer().position().x + pixelsPerFrame);
      frame(dt);
    }
  }
  float x() { return steeringObject().position().x; }
  // Some line printed since the last clear reads exactly `text` after its time stamp.
  bool endsWithLine(const std::string& text) {
    for (const std::string& line : engine->log().captured())
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }
};

TEST_F(SwerveMoveTest, BeforeTheFirstTapADragMovesNothing) {
  // A finger that went down on the kick-upgrade button (too few gems: it buys nothing) and
  // slides sideways: the run has not started, so nothing moves.
  const Vec2 button = find("Canvas/KickUpgradeButton")->get<UiRect>()->screenRect().center();
  engine->pointer().setPointer(true, button);
  frame(Dt);
  ASSERT_FALSE(manager()->gameStarted());
  drag(10, 60);
  EXPECT_EQ(container().position(), Vec3(0, 0, 0));
  EXPECT_EQ(x(), 0.0f);
  EXPECT_EQ(steering().moveX, 0.0f);
  EXPECT_EQ(steering().swerveAmount, 0.0f);
  // The drag reader follows the finger whatever the game does.
  EXPECT_EQ(dragReader().moveX(), 10.0f);
  release();
  frame(Dt);

  startRun();
  frame(Dt);
  EXPECT_NEAR(container().position().z, 20 * Dt * 2, 1e-4);  // the tap's frame and this one
  EXPECT_EQ(x(), 0.0f);  // no drag now
}

TEST_F(SwerveMoveTest, TheAxisCountsAtMostOneWhateverTheMove) {
  startRun();
  struct Case {
    float pixels;
    float expectedMoveX;
  };
  // moveX = Lerp(0, clamp(0.1 px, -1, 1), 5 dt) after one frame from rest.
  for (const Case& c : {Case{5, 0.5f * 5 * Dt}, Case{10, 5 * Dt}, Case{50, 5 * Dt}, Case{400, 5 * Dt},
                        Case{-400, -5 * Dt}}) {
    SCOPED_TRACE(c.pixels);
    steering().moveX = 0;
    steeringObject().setPosition({0, 0, steeringObject().position().z});
    press(540);
    frame(Dt);  // the press frame reads no movement
    EXPECT_EQ(steering().moveX, 0.0f);
    moveTo(540 + c.pixels);
    frame(Dt);
    EXPECT_NEAR(steering().moveX, c.expectedMoveX, 1e-6);
    EXPECT_NEAR(steering().swerveAmount, c.expectedMoveX * 10 * Dt, 1e-6);
    EXPECT_NEAR(x(), c.expectedMoveX * 10 * Dt, 1e-6);
    release();
    frame(Dt);
  }
}

TEST_F(SwerveMoveTest, HoldingASideStaysExactlyAtTheLimitAndLeavesItAtOnce) {
  startRun();
  drag(20, 240);  // four seconds of a full deflection to the right
  EXPECT_EQ(x(), 7.0f);
  EXPECT_GT(steering().moveX, 0.99f);
  drag(20, 60);  // a second more: nothing builds up beyond the limit
  EXPECT_EQ(x(), 7.0f);

  // The first frame whose move points back inwards leaves the limit by exactly that move.
  // Moving left, moveX falls from about 1 but stays positive for a while: the object stays.
  int framesAtLimit = 0;
  while (steering().moveX > 0) {
    drag(-20, 1);
    if (steering().moveX > 0) {
      EXPECT_EQ(x(), 7.0f);
      ++framesAtLimit;
    }
    ASSERT_LT(framesAtLimit, 120);
  }
  EXPECT_LT(steering().swerveAmount, 0.0f);
  EXPECT_FLOAT_EQ(x(), 7.0f + steering().swerveAmount);

  // And the same on the left side.
  drag(-20, 300);
  EXPECT_EQ(x(), -7.0f);
}

TEST_F(SwerveMoveTest, FramesOfAFifthOfASecondJumpStraightToTheAxis) {
  startRun();
  press(540);
  frame(0.2f);
  // The axis is the movement per 60th of a second: 6 px of it in each of the frame's 12.
  moveTo(540 + 72);  // axis 0.6
  frame(0.2f);
  EXPECT_FLOAT_EQ(steering().moveX, 0.6f);
  EXPECT_FLOAT_EQ(steering().swerveAmount, 0.6f * 10 * 0.2f);
  // Longer frames count as a third of a second at most, and land on the axis too.
  moveTo(612 - 600);  // axis -1 (clamped from -3: 30 px in each of the counted 20)
  frame(1.0f);
  EXPECT_FLOAT_EQ(steering().moveX, -1.0f);
  // Just below a fifth of a second the ease stops short.
  moveTo(12 + 6);
  frame(0.19f);
  EXPECT_GT(steering().moveX, -1.0f);
  EXPECT_LT(steering().moveX, 0.6f);
}

TEST_F(SwerveMoveTest, LockedTheObjectGlidesToTheCentreAndLandsInOneFrameOfATenth) {
  startRun();
  drag(20, 120);
  ASSERT_EQ(x(), 7.0f);
  steering().lockInCenter = true;
  drag(20, 1);  // the drag goes on but no longer steers: Lerp(7, 0, 10 dt)
  EXPECT_FLOAT_EQ(x(), 7.0f - 7.0f * 10 * Dt);
  const float before = x();
  drag(20, 1);
  EXPECT_FLOAT_EQ(x(), before - before * 10 * Dt);
  // The ease still runs while locked.
  EXPECT_GT(steering().moveX, 0.99f);
  frame(0.1f);
  EXPECT_EQ(x(), 0.0f);
}

TEST_F(SwerveMoveTest, TheContainerStoppedOrThePlayerDeadFreezeTheSteering) {
  startRun();
  drag(20, 30);
  const float heldAt = x();
  const float zAt = container().position().z;
  ASSERT_GT(heldAt, 0);
  manager()->setMainContainerStopped(true);
  drag(20, 30);
  EXPECT_EQ(x(), heldAt);
  EXPECT_EQ(container().position().z, zAt);
  manager()->setMainContainerStopped(false);
  manager()->playerKilled = true;
  drag(20, 30);
  EXPECT_EQ(x(), heldAt);
  EXPECT_EQ(container().position().z, zAt);
}

// ---- swipes, through the scene's swipe detector

class SwerveSwipe : public SwerveMoveTest, public ::testing::WithParamInterface<SwipeDirection> {};

TEST_P(SwerveSwipe, RightPushesRightAndEveryOtherDirectionLeft) {
  steeringObject().get<SwipeDetector>()->setEnabled(true);
  startRun();
  engine->log().clearCaptured();
  engine->input().queueSwipe(GetParam());
  frame(Dt);
  const float push = GetParam() == SwipeDirection::Right ? 1.0f : -1.0f;
  // The swipe lands in the input stage; the steering of the same frame eases it towards the
  // axis, which reads 0 with no pointer held.
  EXPECT_FLOAT_EQ(steering().moveX, push - push * 5 * Dt);
  EXPECT_TRUE(endsWithLine(std::string(" ") + swipeDirectionName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Directions, SwerveSwipe,
                         ::testing::Values(SwipeDirection::Right, SwipeDirection::Left, SwipeDirection::Up,
                                           SwipeDirection::Down),
                         [](const ::testing::TestParamInfo<SwipeDirection>& d) {
                           return std::string(swipeDirectionName(d.param));
                         });

TEST_F(SwerveMoveTest, AnyTextOtherThanRightIsLeftAndACancelStops) {
  steering().onSwipe("right");  // the identifier must match exactly
  EXPECT_EQ(steering().moveX, -1.0f);
  steering().onSwipe("");
  EXPECT_EQ(steering().moveX, -1.0f);
  steering().onSwipe("Right");
  EXPECT_EQ(steering().moveX, 1.0f);
  engine->log().clearCaptured();
  steeringObject().get<SwipeDetector>()->setEnabled(true);
  engine->input().queueSwipeCancel();
  frame(Dt);  // before the first tap: the handler acts, the steering does not
  EXPECT_EQ(steering().moveX, 0.0f);
  EXPECT_TRUE(endsWithLine(" Canceled"));
}

TEST_F(SwerveMoveTest, ASwipeDuringSlowMotionIsKeptForWhenTheSteeringResumes) {
  startRun();
  attack()->inSlowMotion = true;
  attack()->hintProgressSpeed = 0;  // an encounter that waits as long as the drag takes
  steering().onSwipe("Right");
  drag(-20, 30);  // a drag to the left changes nothing while frozen
  EXPECT_EQ(steering().moveX, 1.0f);
  EXPECT_EQ(x(), 0.0f);
  attack()->inSlowMotion = false;
  release();
  frame(Dt);
  EXPECT_FLOAT_EQ(steering().moveX, 1.0f - 5 * Dt);
  EXPECT_FLOAT_EQ(x(), (1.0f - 5 * Dt) * 10 * Dt);
}

}  // namespace
}  // namespace sr::test

// ---- the character's turn

namespace sr::test {
namespace {

using Ability = game::AbilityManger::AbilityType;

class SwerveTurnTest : public SwerveMoveTest {
 protected:
  float yaw() { return deltaAngle(0, playerObject().eulerAngles().y); }
  // Steers right until moveX is well up, then returns it.
  float steerRight() {
    drag(20, 30);
    return steering().moveX;
  }
};

TEST_F(SwerveTurnTest, TheCharacterFacesTheSideItSteersToByAPureYaw) {
  startRun();
  const float moveX = steerRight();
  ASSERT_GT(moveX, 0.5f);
  EXPECT_NEAR(yaw(), moveX * 45, 1e-3);
  EXPECT_NEAR(playerObject().eulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(playerObject().eulerAngles().z, 0, 1e-3);
  drag(-20, 90);
  EXPECT_NEAR(yaw(), steering().moveX * 45, 1e-3);
  EXPECT_LT(yaw(), -40);
}

struct TurnCase {
  bool attacking;
  std::optional<Ability> current;
  bool steeringTurns;  // else the rotation is left as it was
};

class SwerveTurnWhileAttacking : public SwerveTurnTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SwerveTurnWhileAttacking, OnlyASpinningAttackKeepsTheSteeringOffTheRotation) {
  const TurnCase& c = GetParam();
  startRun();
  if (c.current) abilities().addAbility(*c.current);
  player().isAttacking = c.attacking;
  playerObject().setRotation(Quat::fromEuler(0, 123, 0));  // a pose the steering would overwrite
  const float moveX = steerRight();
  if (c.steeringTurns) EXPECT_NEAR(yaw(), moveX * 45, 1e-3);
  else EXPECT_NEAR(yaw(), 123, 1e-3);
  // Sideways it steers all the same.
  EXPECT_GT(steeringObject().position().x, 0.5f);
}

std::string nameOf(const TurnCase& c) {
  return std::string(c.attacking ? "Attacking" : "NotAttacking") +
         (c.current ? game::abilityTypeName(*c.current) : "NoAbility");
}
void PrintTo(const TurnCase& c, std::ostream* os) { *os << nameOf(c); }
INSTANTIATE_TEST_SUITE_P(
    Abilities, SwerveTurnWhileAttacking,
    ::testing::Values(TurnCase{true, Ability::Turnado, false}, TurnCase{true, Ability::SwordRotate, false},
                      TurnCase{true, Ability::Fire, true}, TurnCase{true, Ability::SwordAttack1, true},
                      TurnCase{true, std::nullopt, true}, TurnCase{false, Ability::Turnado, true}),
    [](const ::testing::TestParamInfo<TurnCase>& c) { return nameOf(c.param); });

TEST_F(SwerveTurnTest, TheSpinOfATurnadoAttackRunsAtItsRateWhileSteering) {
  startRun();
  abilities().addAbility(Ability::Turnado);
  player().isAttacking = true;
  player().turnadoAnimation();
  press(540);
  frame(Dt);
  float before = playerObject().eulerAngles().y;
  for (int i = 0; i < 5; ++i) {
    moveTo(engine->pointer().position().x + 20);
    frame(Dt);
    const float after = playerObject().eulerAngles().y;
    EXPECT_NEAR(deltaAngle(before, after), 1000 * Dt, 1e-2);
    before = after;
  }
}

TEST_F(SwerveTurnTest, LockedInTheCentreTheCharacterFacesAheadUnlessItAttacks) {
  startRun();
  steerRight();
  steering().lockInCenter = true;
  drag(20, 1);
  EXPECT_NEAR(yaw(), 0, 1e-4);
  EXPECT_LT(angleBetween(playerObject().rotation(), Quat::identity()), 1e-3f);

  // Attacking with an ability that does not spin: the turn of the steering stays.
  abilities().addAbility(Ability::Fire);
  player().isAttacking = true;
  drag(20, 1);
  EXPECT_GT(steering().moveX, 0.5f);
  EXPECT_NEAR(yaw(), steering().moveX * 45, 1e-3);
  const float x = steeringObject().position().x;
  drag(20, 1);
  EXPECT_LT(steeringObject().position().x, x);  // still gliding to the centre

  // Attacking with a spinning one: the rotation is the spin's alone.
  abilities().addAbility(Ability::SwordRotate);
  playerObject().setRotation(Quat::fromEuler(0, -77, 0));
  drag(20, 1);
  EXPECT_NEAR(yaw(), -77, 1e-3);

  // The attack over, it faces ahead again.
  player().isAttacking = false;
  drag(20, 1);
  EXPECT_LT(angleBetween(playerObject().rotation(), Quat::identity()), 1e-3f);
}

}  // namespace
}  // namespace sr::test
