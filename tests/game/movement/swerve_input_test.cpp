// The drag reader: pixels the finger moved in the last held frame, and a smoothed drag that
// eases towards it while held and back to 0 once the finger is off.
#include "tests/game/movement/runner_fixture.h"

namespace sr::test {
namespace {

constexpr float Dt = 1.0f / 60.0f;

class SwerveInputTest : public RunnerTest {
 protected:
  void SetUp() override { bootRunnerLevel(); }
};

TEST_F(SwerveInputTest, PressHoldReleaseAndRest) {
  press(300);
  frame(Dt);  // the press only remembers where
  EXPECT_EQ(dragReader().lastXMousePos(), 300.0f);
  EXPECT_EQ(dragReader().moveX(), 0.0f);
  EXPECT_EQ(dragReader().smoothMoveX(), 0.0f);

  moveTo(324);
  frame(Dt);
  EXPECT_EQ(dragReader().moveX(), 24.0f);
  EXPECT_FLOAT_EQ(dragReader().smoothMoveX(), 24 * 10 * Dt);
  EXPECT_EQ(dragReader().lastXMousePos(), 324.0f);

  frame(Dt);  // held without moving: no movement this frame
  EXPECT_EQ(dragReader().moveX(), 0.0f);
  const float eased = 24 * 10 * Dt * (1 - 10 * Dt);
  EXPECT_FLOAT_EQ(dragReader().smoothMoveX(), eased);

  moveTo(310);
  release();
  frame(Dt);  // released: moveX back to 0, the smoothed value kept this frame
  EXPECT_EQ(dragReader().moveX(), 0.0f);
  EXPECT_FLOAT_EQ(dragReader().smoothMoveX(), eased);

  frame(Dt);  // at rest it eases to 0 at 5 dt
  EXPECT_FLOAT_EQ(dragReader().smoothMoveX(), eased * (1 - 5 * Dt));
  frame(0.2f);
  EXPECT_EQ(dragReader().smoothMoveX(), 0.0f);
}

TEST_F(SwerveInputTest, ATapBetweenTwoFramesIsAPressAndNoDrag) {
  press(500);
  engine->pointer().setPointer(false, {800, 1200});
  frame(Dt);
  // The frame sees a press at the pointer's last place, and no movement.
  EXPECT_EQ(dragReader().lastXMousePos(), 800.0f);
  EXPECT_EQ(dragReader().moveX(), 0.0f);
  EXPECT_EQ(dragReader().smoothMoveX(), 0.0f);
}

}  // namespace
}  // namespace sr::test
