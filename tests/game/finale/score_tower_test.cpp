// The score tower of the shipped level 1: the row it builds, blocks counted once each by the
// flying enemy alone, their palettes, and the multiplier the level's gems are paid.
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/world_text.h"
#include "game/finale/score_tower_indicator.h"
#include "tests/game/finale/finale_fixture.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

class ScoreTowerTest : public FinaleTest {
 protected:
  game::ScoreTowerBlock& block(int i) { return *tower()->blocks().at(static_cast<std::size_t>(i)).get()->get<game::ScoreTowerBlock>(); }
  Collider& enemyBody() { return *boss()->pelvis.get()->get<Collider>(); }
  Collider& characterBody() { return *player()->object().get<Collider>(); }
};

TEST_F(ScoreTowerTest, FortyBlocksEightMetresApartLabelledFromX1Point0ToX8Point8) {
  loadLevel();
  ASSERT_EQ(tower()->blocks().size(), 40u);
  for (int i : {0, 1, 2, 39}) {
    const Object& b = block(i).object();
    EXPECT_EQ(b.parent(), &tower()->object());
    EXPECT_EQ(b.localPosition().z, 8.0f * static_cast<float>(i));
  }
  EXPECT_EQ(block(0).label->text, "X 1.0");
  EXPECT_EQ(block(1).label->text, "X 1.2");
  EXPECT_EQ(block(2).label->text, "X 1.4");
  EXPECT_EQ(block(39).label->text, "X 8.8");
  EXPECT_EQ(tower()->lastHittedBlockIndex, 0);
}

TEST_F(ScoreTowerTest, ABlockCountsOnceAndOnlyForTheEnemysBody) {
  loadLevel();
  block(0).onTriggerEnter(characterBody());
  EXPECT_EQ(tower()->lastHittedBlockIndex, 0) << "the character changes nothing";
  block(0).onTriggerEnter(enemyBody());
  block(0).onTriggerEnter(enemyBody());
  EXPECT_EQ(tower()->lastHittedBlockIndex, 1);
  EXPECT_TRUE(block(0).hitted);
  block(1).onTriggerEnter(enemyBody());
  EXPECT_EQ(tower()->lastHittedBlockIndex, 2);
  // Odd counts take the odd palette, even ones the even palette, key 0 below ten.
  EXPECT_EQ(block(0).color(), tower()->oddBoxColors.keyColor(0));
  EXPECT_EQ(block(1).color(), tower()->evenBoxColors.keyColor(0));
  // The pulse: a fifth wider along x, then back within 0.6 s.
  const float width = block(1).object().localScale().x;
  seconds(0.3);
  EXPECT_NEAR(block(1).object().localScale().x, width * 1.2f, 1e-3f);
  seconds(0.4);
  EXPECT_NEAR(block(1).object().localScale().x, width, 1e-4f);
}

TEST_F(ScoreTowerTest, PalettesStepAKeyEveryTenCountsAndWrap) {
  loadLevel();
  const int keys = tower()->oddBoxColors.keyCount();
  ASSERT_EQ(keys, 3);
  EXPECT_EQ(tower()->getColor(11), tower()->oddBoxColors.keyColor(1));
  EXPECT_EQ(tower()->getColor(20), tower()->evenBoxColors.keyColor(2));
  EXPECT_EQ(tower()->getColor(31), tower()->oddBoxColors.keyColor(0)) << "counts 30 to 39 wrap to key 0";
}

struct PayCase {
  int blocksTouched;
  int levelGems;
  int paid;
};

TEST_F(ScoreTowerTest, TheLevelIsPaidWhatTheLastBlockTouchedShows) {
  // None touched: x 1; three touched: the last reads X 1.4; six: X 2.0.
  for (const PayCase c : {PayCase{0, 25, 25}, PayCase{3, 25, 35}, PayCase{6, 25, 50}, PayCase{1, 7, 7}}) {
    SCOPED_TRACE(std::to_string(c.blocksTouched) + " blocks");
    loadLevel();
    for (int i = 0; i < c.blocksTouched; ++i) block(i).onTriggerEnter(enemyBody());
    EXPECT_EQ(tower()->lastHittedBlockIndex, c.blocksTouched);
    manager()->currentLevelGainedGem = c.levelGems;
    EXPECT_EQ(manager()->incomeGem(), c.paid);
  }
}

TEST_F(ScoreTowerTest, FarEnoughTheOldestBlockMovesToTheEndWithTheNextLabel) {
  loadLevel();
  block(0).onTriggerEnter(enemyBody());
  EXPECT_EQ(block(0).object().localPosition().z, 0.0f) << "nothing recycled before 200 m";
  Object& oldest = block(0).object();
  boss()->object().setLocalPosition({0, 0, 250});
  block(1).onTriggerEnter(enemyBody());
  EXPECT_EQ(oldest.localPosition().z, 320.0f);
  const game::ScoreTowerBlock* moved = oldest.get<game::ScoreTowerBlock>();
  EXPECT_EQ(moved->label->text, "X 9.0");
  EXPECT_FALSE(moved->hitted);
  EXPECT_NEAR(moved->color().r, 0.8396226f, 1e-6f);
  EXPECT_EQ(&block(39).object(), &oldest) << "now at the back of the row";
}

TEST_F(ScoreTowerTest, TheScoreBoardCentresTheRunner) {
  loadLevel();
  runToTheFight();
  EXPECT_TRUE(game::SwerveMove::instance(engine)->lockInCenter);
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

TEST_F(FinaleTest, TheIndicatorLogsThenRisesAfterASecondOverTwoSeconds) {
  loadLevel();
  game::ScoreTowerIndicator* indicator = game::ScoreTowerIndicator::instance(engine);
  ASSERT_NE(indicator, nullptr) << "the finale places one";
  Object& marker = indicator->object();
  marker.setLocalPosition({0, 0.5f, 20});
  struct Step {
    double after;  // seconds since the previous step
    float y;
  };
  for (float distance : {3.0f, -1.0f}) {
    SCOPED_TRACE(distance);
    const float y0 = marker.localPosition().y;
    engine.log().clearCaptured();
    indicator->moveTo(distance);
    EXPECT_EQ(logCount(distance > 0 ? "MOVE TO: 30.5" : "MOVE TO: -13.5"), 1) << "the two numbers run together";
    for (const Step s : {Step{0.9, y0}, Step{1.1, y0 + distance / 2}, Step{1.1, y0 + distance}, Step{1, y0 + distance}}) {
      seconds(s.after);
      EXPECT_NEAR(marker.localPosition().y, s.y, 0.08f);
    }
  }
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// The multipliers are read from the camera that trails the flight: each label keeps the shape
// of its letters (no shear or squash from the slab's scale) and faces that camera nearly
// square on, upright and not mirrored.
TEST_F(FinaleTest, TheBlockLabelsFaceTheTrailingCameraUnsheared) {
  loadLevel();
  const Object* camera = engine.world().find("Main Camera");
  ASSERT_NE(camera, nullptr);
  const Quat view = camera->rotation();
  for (int i : {0, 5, 39}) {
    SCOPED_TRACE(i);
    const Object& label = tower()->blocks().at(static_cast<std::size_t>(i)).get()->get<game::ScoreTowerBlock>()->label->object();
    const Vec3 s = label.lossyScale();
    EXPECT_NEAR(s.x / s.y, 1.0f, 0.01f) << "letters keep their shape";
    EXPECT_NEAR(s.z / s.y, 1.0f, 0.01f);
    const Quat r = label.rotation();
    EXPECT_GT(dot(r.forward(), view.forward()), 0.8f) << "faces the camera, not seen edge on";
    EXPECT_GT(dot(r.up(), view.up()), 0.5f) << "upright on the screen";
    EXPECT_GT(dot(r.right(), view.right()), 0.95f) << "not mirrored";
  }
}

}  // namespace
}  // namespace sr::test
