// The final fight of the shipped level 1 through the headless loop: the contact, the gauge,
// the punches of both sides, the kick and its flight, and a fight lost.
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "game/movement/camera_follow.h"
#include "game/ui/ui_manager.h"
#include "tests/game/finale/finale_fixture.h"

#include "engine/render/camera_shake.h"
#include "engine/ui/screen_flash.h"
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sr::test {
namespace {

TEST_F(FinaleTest, TouchingTheEnemyStopsTheRunAndOpensTheTapPanelWithFullHealths) {
  loadLevel();
  EXPECT_FALSE(shown("Canvas/FinalEnemyPanel"));
  runToTheFight();
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_TRUE(shown("Canvas/FinalEnemyPanel"));
  EXPECT_FALSE(shown("Canvas/Hud/GemBox"));
  EXPECT_EQ(game::CameraFollow::instance(engine)->cameraState, game::CameraFollow::CameraState::Attack);
  frames(1);
  EXPECT_EQ(boss()->health(), 1.0f);
  EXPECT_EQ(player()->finalHealth, 1.0f);
  EXPECT_EQ(panel()->playerProgress->fillAmount(), 1.0f);
  EXPECT_EQ(panel()->enemyProgress->fillAmount(), 1.0f);
  // The runner stays where it stopped.
  const float z = container().position().z;
  seconds(0.5);
  EXPECT_EQ(container().position().z, z);
}

TEST_F(FinaleTest, TapsFillTheGaugeByAFifthUpToFullAndItDrainsToEmptyInTwoSeconds) {
  loadLevel();
  runToTheFight();
  frames(1);
  panel()->setGauge(0);
  for (int i = 0; i < 3; ++i) panel()->onTap();
  EXPECT_NEAR(panel()->gauge(), 0.6f, 1e-6f);
  for (int i = 0; i < 4; ++i) panel()->onTap();
  EXPECT_EQ(panel()->gauge(), 1.0f) << "the gauge never exceeds 1";
  seconds(1);
  EXPECT_NEAR(panel()->gauge(), 0.5f, 0.02f);
  seconds(1.5);
  EXPECT_EQ(panel()->gauge(), 0.0f) << "and never drains below 0";
}

TEST_F(FinaleTest, TheEnemyPunchesEveryTwoSecondsRightFirstAndFiveLandedPunchesKillTheCharacter) {
  loadLevel();
  runToTheFight();
  seconds(2.1);
  EXPECT_EQ(logCount("righthand punch"), 1);
  EXPECT_EQ(logCount("lefthand punch"), 0);
  seconds(2);
  EXPECT_EQ(logCount("lefthand punch"), 1);
  EXPECT_LT(player()->finalHealth, 1.0f);
  // Nobody taps: the fifth landed punch, about 10 s after the contact, kills the character.
  seconds(7);
  EXPECT_NEAR(player()->finalHealth, -0.05f, 1e-5f);
  EXPECT_TRUE(manager()->playerKilled);
  EXPECT_FALSE(boss()->isAttacking);
  // Taps still work while the tap panel stays up, until the failed panel replaces it.
  EXPECT_TRUE(shown("Canvas/FinalEnemyPanel"));
  seconds(2.1);
  EXPECT_FALSE(shown("Canvas/FinalEnemyPanel"));
  EXPECT_TRUE(shown("Canvas/FailedPanel"));
  EXPECT_NE(engine.ui().findVisibleButton("Replay"), nullptr) << "a lost fight leaves the replay button";
  EXPECT_FALSE(shown("Canvas/EndLevelPanel"));
}

TEST_F(FinaleTest, TheFifthLandedPunchBeatsTheEnemyAndStartsOneKickOnly) {
  loadLevel();
  runToTheFight();
  frames(1);
  landPunches(4);
  EXPECT_NEAR(boss()->health(), 0.16f, 1e-5f);
  EXPECT_TRUE(player()->canAttack);
  EXPECT_TRUE(panel()->isAttacking);
  landPunches(1);
  EXPECT_NEAR(boss()->health(), -0.05f, 1e-5f);
  EXPECT_EQ(panel()->enemyProgress->fillAmount(), 0.0f) << "the bar shows 0 for a negative health";
  EXPECT_FALSE(player()->canAttack);
  EXPECT_FALSE(boss()->isAttacking);
  EXPECT_FALSE(panel()->isAttacking);
  EXPECT_EQ(logCount("final enemy: the kick"), 1);
  // The gauge stops draining; taps still add to it.
  panel()->setGauge(0.4f);
  seconds(0.2);
  EXPECT_EQ(panel()->gauge(), 0.4f);
  landPunches(1);
  EXPECT_EQ(logCount("final enemy: the kick"), 1) << "later punches start no second kick";
  EXPECT_LT(boss()->health(), -0.2f);
}

struct KickCase {
  int kickLevel;
  float gauge;
  float distance;
};

TEST_F(FinaleTest, TheKickFreezesForASecondThenFliesFiftyTimesKickLevelTimesGauge) {
  for (const KickCase c : {KickCase{1, 1.0f, 50}, KickCase{1, 0.5f, 25}, KickCase{3, 1.0f, 150}, KickCase{3, 0.5f, 75}}) {
    SCOPED_TRACE("kick level " + std::to_string(c.kickLevel) + ", gauge " + std::to_string(c.gauge));
    loadLevel(c.kickLevel);
    runToTheFight();
    frames(1);
    landPunches(5);
    panel()->setGauge(c.gauge);
    const float startZ = boss()->object().position().z;
    // The kick animation's event brings the freeze: both models stop, the panel goes.
    for (int i = 0; i < 90 && player()->animator->speed() != 0.0f; ++i) frames(1);
    EXPECT_EQ(player()->animator->speed(), 0.0f);
    EXPECT_EQ(boss()->animator->speed(), 0.0f);
    EXPECT_FALSE(shown("Canvas/FinalEnemyPanel"));
    EXPECT_TRUE(shown("Canvas/Hud/GemBox"));
    seconds(0.9);
    EXPECT_EQ(boss()->object().position().z, startZ) << "frozen for a second";
    seconds(0.2);
    EXPECT_EQ(boss()->flightDistance(), c.distance);
    EXPECT_EQ(player()->animator->speed(), 1.0f);
    EXPECT_EQ(game::CameraFollow::instance(engine)->player.get(), boss()->pelvis.get()) << "the camera follows the flight";
    seconds(std::max(1.0f, c.distance / 100) + 0.1);
    EXPECT_NEAR(boss()->object().position().z, startZ + c.distance, 1e-3f);
    EXPECT_FALSE(shown("Canvas/EndLevelPanel"));
    seconds(1);
    EXPECT_TRUE(shown("Canvas/EndLevelPanel")) << "one second after the flight";
  }
}

// The climax reads as one: every blow jolts the view, the kick lands in a white flash and a
// hard shake as the picture freezes, the launch shakes again, each block the enemy crashes
// through thuds, and the end panel opens in a warm flash. The largest shake seen in each
// stretch tells them apart.
TEST_F(FinaleTest, BlowsKickLaunchBlocksAndBankingShakeOrFlashTheScreen) {
  loadLevel();
  runToTheFight();
  CameraShake* shake = engine.world().find("Main Camera")->get<CameraShake>();
  ScreenFlash* flash = engine.world().find("Canvas/ScreenEffects")->get<ScreenFlash>();
  ASSERT_TRUE(shake && flash);
  const auto strongest = [&](double forSeconds, bool* flashed = nullptr) {
    float most = 0;
    for (double t = 0; t < forSeconds; t += 1.0 / 60) {
      frames(1);
      most = std::max(most, shake->strength());
      if (flashed && flash->flashing()) *flashed = true;
    }
    return most;
  };
  EXPECT_EQ(strongest(1.5), 0.0f) << "nothing before the first blow";
  const float blow = strongest(1.0);  // the enemy's first punch lands at 2 s
  EXPECT_GT(blow, 0.0f);
  EXPECT_LE(blow, game::UIManager::HitShakeMeters);
  EXPECT_FALSE(flash->flashing()) << "a blow does not flash";

  landPunches(5);
  panel()->setGauge(1);  // a 50 m flight over the first blocks
  for (int i = 0; i < 90 && player()->animator->speed() != 0.0f; ++i) frames(1);
  ASSERT_EQ(player()->animator->speed(), 0.0f) << "frozen by the kick";
  EXPECT_TRUE(flash->flashing()) << "the kick flashes";
  EXPECT_GT(flash->alphaNow(), 0.5f);
  EXPECT_GT(shake->strength(), 0.8f * game::FinalEnemy::KickShakeMeters);
  strongest(0.5);
  EXPECT_EQ(strongest(0.45), 0.0f) << "the frozen picture settles before the launch";
  EXPECT_GT(strongest(0.15), 0.8f * game::FinalEnemy::LaunchShakeMeters) << "the launch";
  strongest(0.45);  // the launch's own shake dies away over the first blocks
  const int crossed = tower()->lastHittedBlockIndex;
  const float blocks = strongest(0.5);
  EXPECT_GT(tower()->lastHittedBlockIndex, crossed) << "more blocks counted in this stretch";
  EXPECT_GT(blocks, 0.0f) << "the blocks thud as the enemy crosses them";
  EXPECT_LE(blocks, game::ScoreTowerGenerator::BlockShakeMeters);
  bool banked = false;
  strongest(1.6, &banked);
  EXPECT_TRUE(shown("Canvas/EndLevelPanel"));
  EXPECT_TRUE(banked) << "the end panel opens in a flash";
}

}  // namespace
}  // namespace sr::test
