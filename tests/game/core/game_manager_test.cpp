// The game manager: what a level reads from the store and shows in its HUD, the first tap,
// kick purchases, the end-level banking with the tower multiplier, and death followed by a
// replay. Buttons are pressed as a finger would, by a tap where they are on the screen.
#include "game/combat/ability_manger.h"
#include "game/core/launch_theme.h"
#include "game/core/store_keys.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_fixture.h"

#include <limits>

namespace sr::test {
namespace {

using game::GameName;
namespace Keys = game::StoreKeys;

class GameManagerTest : public GameTest {
 protected:
  void SetUp() override { writeBuild(3); }
};

TEST_F(GameManagerTest, FirstLaunchWithAnEmptyStoreStartsAtLevelOneWithAnEmptyBank) {
  ASSERT_TRUE(engine->scenes().load(0));
  frames(1);  // the loader opened level 1 at the end of this frame; its manager is created
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(manager()->currentLevel(), 1);
  // Written back at creation, before the level's first frame.
  ASSERT_TRUE(store().hasKey(Keys::CurrentLevelNumber));
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 1);
  frames(1);
  EXPECT_EQ(manager()->gemAmount(), 0);
  EXPECT_FALSE(store().hasKey(Keys::GemAmount));  // reading the bank stores nothing
  EXPECT_FALSE(manager()->gameStarted());
  EXPECT_FALSE(manager()->mainContainerStopped());
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_EQ(manager()->maxHealth, 1000.0f);
  EXPECT_FALSE(engine->pointer().multiTouchEnabled());  // one finger plays
  // The HUD, written before the level's first frame.
  EXPECT_EQ(text("Canvas/Hud/LevelLabel"), "Level 1");
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), "0");
  EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl 1");
  EXPECT_EQ(text("Canvas/KickUpgradeButton/CostText"), "50");
  EXPECT_TRUE(shown("Canvas/StartPanel"));
  EXPECT_TRUE(shown("Canvas/KickUpgradeButton"));
  EXPECT_FALSE(shown("Canvas/FailedPanel"));  // hidden by the HUD at creation
  EXPECT_FALSE(shown("Canvas/EndLevelPanel"));
}

TEST_F(GameManagerTest, ALevelReadsItsNumberAndBankFromTheStore) {
  store().setInt(Keys::CurrentLevelNumber, 12);
  store().setInt(Keys::GemAmount, 345);
  store().setInt(Keys::CurrentSceneIndex, 2);
  store().setInt(Keys::KickLevel, 3);
  boot();
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->currentLevel(), 12);
  EXPECT_EQ(manager()->gemAmount(), 345);
  EXPECT_EQ(text("Canvas/Hud/LevelLabel"), "Level 12");
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), "345");
  EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl 3");
  EXPECT_EQ(text("Canvas/KickUpgradeButton/CostText"), "150");
}

TEST_F(GameManagerTest, FirstTapStartsPlayRemovesTheStartPanelAndHidesTheKickButton) {
  boot();
  int raised = 0;
  auto id = manager()->gameStartEvent.subscribe([&] { ++raised; });
  tapAt({100, 300});  // anywhere off the kick-upgrade button: the full-screen start panel
  EXPECT_TRUE(manager()->gameStarted());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(find("Canvas/StartPanel"), nullptr);  // destroyed at the end of that frame
  ASSERT_NE(find("Canvas/KickUpgradeButton"), nullptr);
  EXPECT_FALSE(find("Canvas/KickUpgradeButton")->activeSelf());

  // The button stays hidden for the rest of the level: nothing takes a tap where it was.
  const Vec2 wasAt = find("Canvas/KickUpgradeButton")->get<UiRect>()->screenRect().center();
  frames(30);
  EXPECT_FALSE(shown("Canvas/KickUpgradeButton"));
  EXPECT_EQ(engine->ui().buttonAt(wasAt), nullptr);

  // Every set raises the event, whatever the value; an unsubscribed callback hears nothing.
  manager()->setGameStarted(false);
  EXPECT_EQ(raised, 2);
  manager()->gameStartEvent.unsubscribe(id);
  manager()->setGameStarted(true);
  EXPECT_EQ(raised, 2);
}

TEST_F(GameManagerTest, FirstTapWithoutSubscribersStillStartsPlay) {
  boot();
  ASSERT_FALSE(manager()->gameStartEvent.hasSubscribers());
  tapButton("OnStartGamePanelClicked");
  EXPECT_TRUE(manager()->gameStarted());
}

TEST_F(GameManagerTest, ATapOnTheKickButtonBuysAndDoesNotStartTheRun) {
  store().setInt(Keys::GemAmount, 60);
  boot();
  // The button lies over the full-screen start panel and takes the tap.
  tapButton("OnUpgradeKickButtonClicked");
  EXPECT_FALSE(manager()->gameStarted());
  EXPECT_TRUE(shown("Canvas/StartPanel"));
  EXPECT_EQ(manager()->gemAmount(), 10);
}

struct KickCase {
  int bank;
  int bankAfter;
  int kickLevelAfter;
  int nextCost;
  bool stored;  // the purchase wrote bank and kick level
};

class KickPurchase : public GameManagerTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickPurchase, PaysFiftyTimesTheKickLevelOrIgnoresTheClick) {
  const KickCase& c = GetParam();
  boot();
  manager()->setGemAmount(c.bank);  // as the bank stands before the first tap
  ASSERT_EQ(attack()->kickUpgradeCost(), 50);
  ASSERT_EQ(attack()->finalEnemyForce(), 10.0f);
  tapButton("OnUpgradeKickButtonClicked");
  EXPECT_EQ(manager()->gemAmount(), c.bankAfter);
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), std::to_string(c.bankAfter));
  EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl " + std::to_string(c.kickLevelAfter));
  EXPECT_EQ(text("Canvas/KickUpgradeButton/CostText"), std::to_string(c.nextCost));
  EXPECT_EQ(attack()->kickLevel(), c.kickLevelAfter);
  EXPECT_EQ(attack()->kickUpgradeCost(), c.nextCost);
  EXPECT_EQ(store().hasKey(Keys::GemAmount), c.stored);
  EXPECT_EQ(store().hasKey(Keys::KickLevel), c.stored);
  if (c.stored) {
    EXPECT_EQ(store().getInt(Keys::GemAmount), c.bankAfter);
    EXPECT_EQ(store().getInt(Keys::KickLevel), c.kickLevelAfter);
    EXPECT_EQ(attack()->finalEnemyForce(), 20.0f);
  }
}

std::string nameOf(const KickCase& c) { return "Bank" + std::to_string(c.bank); }
void PrintTo(const KickCase& c, std::ostream* os) { *os << nameOf(c); }
INSTANTIATE_TEST_SUITE_P(Banks, KickPurchase,
                         ::testing::Values(KickCase{49, 49, 1, 50, false}, KickCase{50, 0, 2, 100, true},
                                           KickCase{120, 70, 2, 100, true}),
                         [](const ::testing::TestParamInfo<KickCase>& c) { return nameOf(c.param); });

TEST_F(GameManagerTest, KickLevelIsReadFromTheStoreOnEveryUse) {
  boot();
  store().setInt(Keys::KickLevel, 3);  // as another run, or the store command, would leave it
  EXPECT_EQ(attack()->kickLevel(), 3);
  EXPECT_EQ(attack()->kickUpgradeCost(), 150);
  EXPECT_EQ(attack()->finalEnemyForce(), 30.0f);
  manager()->setGemAmount(300);
  manager()->onUpgradeKickButtonClicked();
  EXPECT_EQ(manager()->gemAmount(), 150);
  EXPECT_EQ(store().getInt(Keys::KickLevel), 4);
  EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl 4");
  EXPECT_EQ(text("Canvas/KickUpgradeButton/CostText"), "200");
}

// A kick level below 1 in the store (a hand edit) made levels free or paid the player for them.
class StoredKickLevelBelowOne : public GameManagerTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(StoredKickLevelBelowOne, ReadsAsOne) {
  {
    const std::int32_t stored = GetParam();
    store().setInt(Keys::KickLevel, stored);
    boot();
    EXPECT_EQ(attack()->kickLevel(), 1);
    EXPECT_EQ(attack()->kickUpgradeCost(), 50);
    EXPECT_EQ(attack()->finalEnemyForce(), 10.0f);
    EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl 1");
    manager()->setGemAmount(49);
    manager()->onUpgradeKickButtonClicked();
    EXPECT_EQ(manager()->gemAmount(), 49);
    EXPECT_EQ(store().getInt(Keys::KickLevel), stored);
    manager()->setGemAmount(60);
    manager()->onUpgradeKickButtonClicked();
    EXPECT_EQ(manager()->gemAmount(), 10);
    EXPECT_EQ(store().getInt(Keys::GemAmount), 10);
    EXPECT_EQ(store().getInt(Keys::KickLevel), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredKickLevelBelowOne,
                         ::testing::Values(0, -3, std::numeric_limits<std::int32_t>::min()),
                         [](const ::testing::TestParamInfo<std::int32_t>& c) { return "Case" + std::to_string(c.index); });

// The store takes any 32-bit value from a person (signrunner store set); sums and products of
// stored values stop at the 32-bit limits instead of overflowing.
TEST_F(GameManagerTest, ExtremeStoredValuesSaturateInsteadOfOverflowing) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  store().setInt(Keys::KickLevel, Max);
  store().setInt(Keys::GemAmount, Max);
  store().setInt(Keys::CurrentLevelNumber, Max);
  boot();
  EXPECT_EQ(attack()->kickUpgradeCost(), Max);
  EXPECT_EQ(attack()->finalEnemyForce(), 10.0f * static_cast<float>(Max));
  EXPECT_EQ(text("Canvas/KickUpgradeButton/CostText"), "2147483647");
  tapButton("OnUpgradeKickButtonClicked");
  EXPECT_EQ(manager()->gemAmount(), 0);
  EXPECT_EQ(attack()->kickLevel(), Max);
  EXPECT_EQ(text("Canvas/KickUpgradeButton/LevelText"), "Lvl 2147483647");
  manager()->nextLevel();
  frames(1);
  EXPECT_EQ(manager()->currentLevel(), Max);


  manager()->setGemAmount(Max - 5);
  collectGems(5);
  manager()->setScoreBlockCount([] { return 5; });  // income 10 for the level's 5
  manager()->calculateEndLevelGem();
  EXPECT_EQ(manager()->gemAmount(), Max);
  EXPECT_EQ(store().getInt(Keys::GemAmount), Max);
}

struct IncomeCase {
  const char* name;
  int bankAtFirstTap;
  int levelGems;
  int step;  // the multiplier step the tower hands over (what its last block touched shows)
  int income;
};

class EndLevelBanking : public GameManagerTest, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(EndLevelBanking, MultipliesTheLevelsGemsAndStoresTheBank) {
  const IncomeCase& c = GetParam();
  store().setInt(Keys::GemAmount, c.bankAtFirstTap);
  boot();
  manager()->onStartGamePanelClicked();
  collectGems(c.levelGems);
  EXPECT_EQ(manager()->gemAmount(), c.bankAtFirstTap + c.levelGems);
  EXPECT_EQ(store().getInt(Keys::GemAmount), c.bankAtFirstTap);  // pickups store nothing
  manager()->setScoreBlockCount([step = c.step] { return step; });
  EXPECT_EQ(manager()->incomeGem(), c.income);
  manager()->calculateEndLevelGem();
  EXPECT_EQ(manager()->gemAmount(), c.bankAtFirstTap + c.income);
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), std::to_string(c.bankAtFirstTap + c.income));
  EXPECT_EQ(store().getInt(Keys::GemAmount), c.bankAtFirstTap + c.income);
}

void PrintTo(const IncomeCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(
    Levels, EndLevelBanking,
    ::testing::Values(IncomeCase{"TenGemsThreeBlocks", 40, 10, 3, 16},
                      IncomeCase{"GemsButNoBlock", 40, 7, 0, 7},
                      IncomeCase{"NoGems", 40, 0, 5, 0},
                      IncomeCase{"SixBlocksTwentyFiveGems", 0, 25, 6, 55},
                      IncomeCase{"RoundsUpAboveTheHalf", 0, 3, 1, 4},    // 3.6
                      IncomeCase{"RoundsDownBelowTheHalf", 0, 2, 1, 2},  // 2.4
                      IncomeCase{"ANegativeStepPaysBelowTheGems", 0, 5, -1, 4}),  // 0.8 x 5
    [](const ::testing::TestParamInfo<IncomeCase>& c) { return std::string(c.param.name); });

TEST_F(GameManagerTest, DeathThenReplayRestoresTheBankFromBeforeTheRun) {
  store().setInt(Keys::GemAmount, 30);
  store().setInt(Keys::CurrentLevelNumber, 2);
  store().setInt(Keys::CurrentSceneIndex, 2);
  boot();
  tapButton("OnStartGamePanelClicked");
  collectGems(5);
  EXPECT_EQ(manager()->gemAmount(), 35);
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), "35");
  // What the player does when its health reaches 0, and 2 s later.
  manager()->playerKilled = true;
  game::UIManager::instance(*engine)->showFailedPanel();
  tapButton("Replay");  // reloads at the end of the tap's frame
  frames(1);            // the fresh level's first frame reads the bank
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), "30");
  EXPECT_FALSE(shown("Canvas/FailedPanel"));
  EXPECT_EQ(manager()->gemAmount(), 30);
  EXPECT_EQ(manager()->currentLevelGainedGem, 0);
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_FALSE(manager()->gameStarted());
  EXPECT_EQ(manager()->currentLevel(), 2);
  EXPECT_NE(find("Canvas/StartPanel"), nullptr);  // a fresh level, start panel back
  EXPECT_TRUE(find("Canvas/KickUpgradeButton")->activeSelf());
  EXPECT_EQ(store().getInt(Keys::GemAmount), 30);
}

TEST_F(GameManagerTest, TheLaunchThemeReplacesTheScenesThemeInEveryLevel) {
  writeBuild(2, "Tenvar");
  game::LaunchTheme::set(*engine, GameName::Brakka);
  boot();
  EXPECT_EQ(manager()->gameName, GameName::Brakka);
  // The ability registry, created after the manager, takes its theme: Brakka's "123".
  using Ability = game::AbilityManger::AbilityType;
  ASSERT_NE(game::AbilityManger::instance(*engine), nullptr);
  EXPECT_EQ(game::AbilityManger::instance(*engine)->abilityAttackMap()[4].second, Ability::SwordAttack1);
  manager()->nextLevel();
  frames(1);
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->gameName, GameName::Brakka);
  EXPECT_EQ(game::AbilityManger::instance(*engine)->gameName, GameName::Brakka);
}

TEST_F(GameManagerTest, WithoutALaunchThemeTheSceneNamesTheTheme) {
  writeBuild(2, "Brakka");
  boot();
  EXPECT_EQ(manager()->gameName, GameName::Brakka);
}

TEST_F(GameManagerTest, ReplayWithoutALoaderSaysSoOnceAndStays) {
  ASSERT_TRUE(engine->scenes().load(1));  // a level opened directly, as a tool might
  frames(1);
  manager()->replay();
  manager()->nextLevel();
  frames(1);
  EXPECT_EQ(activeScene(), 1);
  int lines = 0;
  for (const std::string& line : engine->log().captured()) lines += line.find("no Loader") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace sr::test
