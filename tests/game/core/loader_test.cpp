// The loader: boot, the publisher set-up made once, the level rotation through the build
// order and then at random, replay, and stored scene indices that no longer fit the build.
#include "game/core/publisher_services.h"
#include "game/core/store_keys.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_fixture.h"

namespace sr::test {
namespace {

namespace Keys = game::StoreKeys;

class LoaderTest : public GameTest {
 protected:
  void SetUp() override { writeBuild(3); }

  // Finishes the level being played: its end-level panel appears (as after the final
  // flight), 2 s later a tap on its next-level button asks for the next scene, which loads at the end
  // of that frame; then the new level runs its first frame.
  void finishLevel() {
    game::UIManager::instance(*engine)->showEndLevelPanel();
    frames(125);  // the next-level button shows 2 s after the panel
    tapButton("NextLevel");
    frames(1);
  }
};

TEST_F(LoaderTest, BootOpensTheFirstLevelAndSetsUpThePublisherServicesOnce) {
  const int callsBefore = game::PublisherServices::setUpCallCount();
  boot();
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(manager()->currentLevel(), 1);
  EXPECT_EQ(game::PublisherServices::setUpCallCount(), callsBefore + 1);
  ASSERT_NE(loader(), nullptr);
  EXPECT_TRUE(loader()->object().survivesLoads());

  // The boot scene opened again brings a second loader, which removes itself without a
  // second set-up or a second scene change.
  game::Loader* first = loader();
  ASSERT_TRUE(engine->scenes().load(0));
  frames(2);
  EXPECT_EQ(loader(), first);
  EXPECT_EQ(activeScene(), 0);
  EXPECT_EQ(game::PublisherServices::setUpCallCount(), callsBefore + 1);
  int loaders = 0;
  for (Object* root : world().roots()) loaders += root->name() == "Loader";
  EXPECT_EQ(loaders, 1);
}

TEST_F(LoaderTest, LevelsFollowTheBuildOrderThenPickAtRandomAmongTheLevelScenes) {
  boot();
  finishLevel();
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->currentLevel(), 2);
  EXPECT_EQ(text("Canvas/Hud/LevelLabel"), "Level 2");
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 2);
  EXPECT_EQ(store().getInt(Keys::CurrentSceneIndex), 2);
  finishLevel();
  EXPECT_EQ(activeScene(), 3);
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 3);

  // From level 3 on, each next scene is one draw of the run's random source over the level
  // scenes, the upper bound excluded: a copy of the source seeded alike predicts every pick.
  Random expected(1);
  std::vector<int> picked;
  for (int level = 4; level <= 23; ++level) {
    finishLevel();
    const int scene = activeScene();
    picked.push_back(scene);
    EXPECT_EQ(scene, expected.range(1, 4)) << "level " << level;
    EXPECT_GE(scene, 1);
    EXPECT_LE(scene, 3);
    EXPECT_EQ(manager()->currentLevel(), level);
    EXPECT_EQ(text("Canvas/Hud/LevelLabel"), "Level " + std::to_string(level));
    EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), level);
    EXPECT_EQ(store().getInt(Keys::CurrentSceneIndex), scene);
  }
  // Twenty picks over three scenes reach more than one of them.
  std::sort(picked.begin(), picked.end());
  EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 1);
}

TEST_F(LoaderTest, TheBuildOrderStepsFromTheActiveSceneNotTheStoredOne) {
  boot();
  store().setInt(Keys::CurrentSceneIndex, 3);
  finishLevel();
  EXPECT_EQ(activeScene(), 2);
}

TEST_F(LoaderTest, ReplayKeepsTheSceneTheLevelAndTheStoredIndex) {
  store().setInt(Keys::CurrentSceneIndex, 2);
  store().setInt(Keys::CurrentLevelNumber, 5);
  boot();
  ASSERT_EQ(activeScene(), 2);
  game::UIManager::instance(*engine)->showFailedPanel();
  tapButton("Replay");
  frames(1);
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->currentLevel(), 5);
  EXPECT_EQ(store().getInt(Keys::CurrentSceneIndex), 2);
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 5);
}

TEST_F(LoaderTest, AnAppClosedDuringALevelReopensThatLevelScene) {
  boot();
  finishLevel();  // level 2 in scene 2 is stored before the scene loads
  makeEngine();   // a new run on the same store contents
  game::registerGameTypes(engine->registry());
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {Keys::CurrentSceneIndex, 2}, {Keys::CurrentLevelNumber, 2}})
    store().setInt(key, value);
  ASSERT_TRUE(engine->scenes().loadBuildList());
  boot();
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->currentLevel(), 2);
}

// A store whose level number and scene index disagree (level 1 stored with the last level
// scene) sent the next level past the last scene, after raising the level number.
TEST_F(LoaderTest, TheBuildOrderStartsAgainAfterTheLastLevelScene) {
  store().setInt(Keys::CurrentSceneIndex, 3);
  store().setInt(Keys::CurrentLevelNumber, 1);
  boot();
  ASSERT_EQ(activeScene(), 3);
  finishLevel();
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(manager()->currentLevel(), 2);
  EXPECT_EQ(store().getInt(Keys::CurrentSceneIndex), 1);
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 2);
}

TEST_F(LoaderTest, ANextSceneThatCannotBeLoadedRaisesNothing) {
  boot();
  assets.write("scenes/level_2.json", "{\"objects\": [{\"name\": 3}]}");  // refused when loaded
  finishLevel();
  EXPECT_EQ(activeScene(), 1);
  EXPECT_EQ(manager()->currentLevel(), 1);
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 1);
  EXPECT_FALSE(store().hasKey(Keys::CurrentSceneIndex));
  EXPECT_TRUE(engine->log().contains("loader: cannot load the next level scene 2; the level number and the stored "
                                     "scene stay as they were"));
}

// Presses the visible NextLevel button from its update, as a key or a second finger does in
// the frame a tap lands.
class SecondNextLevelPress : public Component {
 public:
  static constexpr const char* TypeName = "SecondNextLevelPress";
  static inline int presses = 0;  // counted past the object's removal by the load
  void update() override {
    UiSystem& ui = engine().ui();
    if (Button* next = ui.findVisibleButton("NextLevel"); next && ui.press(*next)) ++presses;
  }
};

// Two presses of NextLevel in one frame raised the level twice: the second picked and stored
// another scene while the first was still waiting for the end of the frame.
TEST_F(LoaderTest, ASecondNextLevelPressInTheSameFrameDoesNothing) {
  engine->registry().add<SecondNextLevelPress>();
  boot();
  game::UIManager::instance(*engine)->showEndLevelPanel();
  frames(125);
  // Its first update is in the tap's frame; the load takes it away with the level.
  SecondNextLevelPress::presses = 0;
  engine->world().create("Presser").add<SecondNextLevelPress>();
  tapButton("NextLevel");
  frames(1);  // the new level's first frame
  EXPECT_EQ(SecondNextLevelPress::presses, 1);
  EXPECT_EQ(activeScene(), 2);
  EXPECT_EQ(manager()->currentLevel(), 2);
  EXPECT_EQ(text("Canvas/Hud/LevelLabel"), "Level 2");
  EXPECT_EQ(store().getInt(Keys::CurrentLevelNumber), 2);
  EXPECT_EQ(store().getInt(Keys::CurrentSceneIndex), 2);
  // The next level's own button still works.
  game::UIManager::instance(*engine)->showEndLevelPanel();
  frames(125);
  tapButton("NextLevel");
  frames(1);
  EXPECT_EQ(manager()->currentLevel(), 3);
}

class StoredIndexOutsideTheLevels : public LoaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredIndexOutsideTheLevels, OpensTheFirstLevelSceneAndSaysSo) {
  store().setInt(Keys::CurrentSceneIndex, GetParam());
  boot();
  EXPECT_EQ(activeScene(), 1);
  ASSERT_NE(manager(), nullptr);
  EXPECT_TRUE(engine->log().contains("loader: stored scene index " + std::to_string(GetParam()) +
                                     " is not a level scene"));
  EXPECT_TRUE(engine->log().contains("opening scene 1"));
}

// Past the build list (an update removed a scene), the boot scene itself, negative.
INSTANTIATE_TEST_SUITE_P(Indices, StoredIndexOutsideTheLevels, ::testing::Values(7, 4, 0, -2),
                         [](const ::testing::TestParamInfo<int>& c) {
                           return c.param < 0 ? "Minus" + std::to_string(-c.param) : std::to_string(c.param);
                         });

}  // namespace
}  // namespace sr::test
