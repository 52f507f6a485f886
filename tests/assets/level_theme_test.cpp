// The shipped levels in each launch theme: the character is the combined model, and once the
// level has had its first frame it shows exactly the launch theme's parts (every theme group
// of the other theme hidden), while the Player's references into the model (animator, sword,
// hands) hold in both themes and the run starts as usual.
#include "game/core/game_manager.h"
#include "game/core/launch_theme.h"
#include "game/player/player.h"
#include "game/register_game_types.h"
#include "game/track/tenvar_or_brakka.h"
#include "tests/assets/player_model_fixture.h"

namespace sr::test {
namespace {

using game::GameName;

struct LevelThemeCase {
  const char* name;
  int buildIndex;
  GameName theme;
  const char* themeTemplate;  // the theme's own model, whose look the character must have
};

// Names the case in test listings instead of its bytes.
void PrintTo(const LevelThemeCase& c, std::ostream* os) { *os << c.name; }

class LevelTheme : public GameAssetsTest, public ::testing::WithParamInterface<LevelThemeCase> {
 protected:
  LevelTheme() { game::registerGameTypes(engine.registry()); }

  // Starts the app's way: the launch theme set, then the level, up to its first frame.
  void loadLevel(const LevelThemeCase& c) {
    game::LaunchTheme::set(engine, c.theme);
    std::string error;
    ASSERT_TRUE(engine.scenes().loadBuildList(&error)) << error;
    ASSERT_TRUE(engine.scenes().load(c.buildIndex)) << loggedLines("scene");
    frames(2);
    ASSERT_EQ(engine.scenes().activeIndex(), c.buildIndex) << loggedLines("refused");
  }
};

TEST_P(LevelTheme, TheCharacterWearsTheLaunchTheme) {
  const LevelThemeCase& c = GetParam();
  loadLevel(c);
  Object* character = engine.world().find("Container/Steering/Player");
  ASSERT_NE(character, nullptr);
  ASSERT_EQ(game::GameManager::instance(engine)->gameName, c.theme);

  // Every switch of the model shows its theme's group and hides the other's.
  const std::vector<game::TenvarOrBrakka*> switches = character->getAllInChildren<game::TenvarOrBrakka>(true);
  EXPECT_GT(switches.size(), 10u);
  for (game::TenvarOrBrakka* s : switches) {
    Object* tenvar = s->tenvarObject.get();
    Object* brakka = s->brakkaObject.get();
    ASSERT_TRUE(tenvar && brakka) << s->object().path();
    EXPECT_EQ(tenvar->activeInHierarchy(), c.theme == GameName::Tenvar) << tenvar->path();
    EXPECT_EQ(brakka->activeInHierarchy(), c.theme == GameName::Brakka) << brakka->path();
  }

  // What is drawn is the theme's own model, part for part (the pose is the level's, so only
  // the parts and their looks are compared).
  Object* own = copyTemplate(c.themeTemplate);
  ASSERT_NE(own, nullptr);
  const std::map<std::string, DrawnPart> expected = shownParts(*own), drawn = shownParts(*character);
  ASSERT_EQ(drawn.size(), expected.size());
  for (const auto& [path, part] : expected) {
    auto it = drawn.find(path);
    ASSERT_NE(it, drawn.end()) << path << " is not shown";
    EXPECT_EQ(it->second.material, part.material) << path;
    EXPECT_EQ(it->second.mesh, part.mesh) << path;
  }

  // The Player's references into the model hold in either theme.
  const game::Player* player = character->get<game::Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->animator.get(), character->get<Animator>());
  EXPECT_EQ(player->sword.get(), character->find(Sword));
  EXPECT_EQ(player->rightHandTransform.get(), character->find(HandR));
  EXPECT_EQ(player->leftHandTransform.get(), character->find(HandL));
  EXPECT_FALSE(player->sword->activeSelf());

  // And the run starts: the tap makes the character run on.
  game::GameManager::instance(engine)->onStartGamePanelClicked();
  seconds(0.5);
  EXPECT_TRUE(character->get<Animator>()->isInState("Run"));
  EXPECT_GT(engine.world().find("Container")->position().z, 5.0f);
  EXPECT_EQ(loggedLines("refused"), "");
  EXPECT_EQ(loggedLines("Animator"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTheme,
    ::testing::Values(LevelThemeCase{"Level1Tenvar", 1, GameName::Tenvar, "templates/player_tenvar.json"},
                      LevelThemeCase{"Level1Brakka", 1, GameName::Brakka, "templates/player_brakka.json"},
                      LevelThemeCase{"Level2Tenvar", 2, GameName::Tenvar, "templates/player_tenvar.json"},
                      LevelThemeCase{"Level2Brakka", 2, GameName::Brakka, "templates/player_brakka.json"}),
    [](const ::testing::TestParamInfo<LevelThemeCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
