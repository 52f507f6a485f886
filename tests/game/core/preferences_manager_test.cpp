// The preferences accessor: each property on its own key with its answer when absent, only a
// stored 1 counting as on, and the survivor rule across scene loads.
#include "game/core/store_keys.h"
#include "tests/game/game_fixture.h"

namespace sr::test {
namespace {

using game::PreferencesManager;

class PreferencesTest : public GameTest {
 protected:
  void SetUp() override {
    writeBuild(2);
    boot();
    prefs = PreferencesManager::instance(*engine);
    ASSERT_NE(prefs, nullptr);
  }
  PreferencesManager* prefs = nullptr;
};

TEST_F(PreferencesTest, AnEmptyStoreGivesTheFixedAnswers) {
  EXPECT_EQ(prefs->currentLevelNumber(), 0);
  EXPECT_EQ(prefs->versionCode(), 0);
  EXPECT_TRUE(prefs->isMusicOn());
  EXPECT_TRUE(prefs->isSoundOn());
  EXPECT_FALSE(prefs->firstPurchase());
  // The game's own progress keys on a first launch, beside them.
  EXPECT_EQ(manager()->currentLevel(), 1);
  EXPECT_EQ(manager()->gemAmount(), 0);
  EXPECT_EQ(attack()->kickLevel(), 1);
  EXPECT_EQ(activeScene(), loader()->firstSceneIndex);
}

TEST_F(PreferencesTest, EachPropertyWritesItsOwnKey) {
  store().deleteAll();
  prefs->setCurrentLevelNumber(7);
  prefs->setVersionCode(42);
  prefs->setIsMusicOn(false);
  prefs->setIsSoundOn(true);
  prefs->setFirstPurchase(true);
  std::vector<std::pair<std::string, std::int32_t>> expected{
      {"CLN", 7}, {"FPUR", 1}, {"Music", 0}, {"Sound", 1}, {"VCode", 42}};
  EXPECT_EQ(store().entries(), expected);  // and "CurrentLevelNumber" is untouched
  EXPECT_EQ(prefs->currentLevelNumber(), 7);
  EXPECT_EQ(prefs->versionCode(), 42);
  EXPECT_FALSE(prefs->isMusicOn());
  EXPECT_TRUE(prefs->isSoundOn());
  EXPECT_TRUE(prefs->firstPurchase());
}

struct FlagCase {
  std::int32_t stored;
  bool reads;
};

class StoredFlag : public PreferencesTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StoredFlag, OnlyAStoredOneCountsAsOn) {
  for (const char* key : {"Music", "Sound", "FPUR"}) store().setInt(key, GetParam().stored);
  EXPECT_EQ(prefs->isMusicOn(), GetParam().reads);
  EXPECT_EQ(prefs->isSoundOn(), GetParam().reads);
  EXPECT_EQ(prefs->firstPurchase(), GetParam().reads);
}

std::string nameOf(const FlagCase& c) {
  return "Stored" + std::string(c.stored < 0 ? "Minus" : "") + std::to_string(c.stored < 0 ? -c.stored : c.stored);
}
void PrintTo(const FlagCase& c, std::ostream* os) { *os << nameOf(c); }
INSTANTIATE_TEST_SUITE_P(Values, StoredFlag,
                         ::testing::Values(FlagCase{1, true}, FlagCase{0, false}, FlagCase{2, false},
                                           FlagCase{-1, false}),
                         [](const ::testing::TestParamInfo<FlagCase>& c) { return nameOf(c.param); });

TEST_F(PreferencesTest, ACopyInALaterSceneRemovesItsOwnObject) {
  // Every level scene of the fixture carries its own "Preferences" object too.
  ComponentHandle<PreferencesManager> first(prefs);
  for (int load = 0; load < 2; ++load) {
    manager()->nextLevel();
    frames(1);  // the copy destroyed its object at the end of the frame
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(PreferencesManager::instance(*engine), prefs);
    int copies = 0;
    for (Object* root : world().roots()) copies += root->name() == "Preferences";
    EXPECT_EQ(copies, 1);
    EXPECT_NE(manager(), nullptr);  // the level around it is untouched
  }
}

}  // namespace
}  // namespace sr::test
