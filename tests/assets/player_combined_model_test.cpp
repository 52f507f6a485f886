// The combined character model (templates/player.json), both themes on one skeleton: in each
// theme, once its switches have run, it draws exactly what that theme's own model draws (the
// same parts with the same meshes and materials in the same places) and nothing of the other;
// and the points the game's code reaches are the same objects in both themes.
#include "game/core/game_manager.h"
#include "game/register_game_types.h"
#include "tests/assets/player_model_fixture.h"

namespace sr::test {
namespace {

using game::GameName;

class CombinedPlayerModel : public PlayerModelTest, public ::testing::WithParamInterface<const char*> {
 protected:
  CombinedPlayerModel() { game::registerGameTypes(engine.registry()); }

  // A game manager with `theme`, as a level's, for the model's theme switches to read.
  void setTheme(GameName theme) { engine.world().create("Managers").add<game::GameManager>().gameName = theme; }
};

TEST_P(CombinedPlayerModel, DrawsExactlyWhatTheThemesOwnModelDraws) {
  const std::string theme = GetParam();
  setTheme(theme == "tenvar" ? GameName::Tenvar : GameName::Brakka);
  Object* combined = copyTemplate(CombinedTemplate);
  Object* own = copyTemplate(playerTemplate(theme));
  ASSERT_TRUE(combined && own);
  frames(2);  // the switches act before the first frame; both models stand in the same pose

  const std::map<std::string, DrawnPart> expected = shownParts(*own), drawn = shownParts(*combined);
  EXPECT_GT(expected.size(), 20u);
  for (const auto& [path, part] : expected) {
    auto it = drawn.find(path);
    if (it == drawn.end()) {
      ADD_FAILURE() << theme << ": " << path << " is not shown";
      continue;
    }
    EXPECT_EQ(it->second.mesh, part.mesh) << path;
    EXPECT_EQ(it->second.material, part.material) << path;
    EXPECT_LT(distance(it->second.position, part.position), 1e-4f) << path;
  }
  for (const auto& entry : drawn) EXPECT_TRUE(expected.count(entry.first)) << theme << ": " << entry.first << " is shown too";
  EXPECT_EQ(engine.render().drawnRendererCount(), 2 * static_cast<int>(expected.size()));
  EXPECT_EQ(loggedLines("Animator"), "");
  EXPECT_EQ(loggedLines("refused"), "");
}

INSTANTIATE_TEST_SUITE_P(Themes, CombinedPlayerModel, ::testing::ValuesIn(PlayerThemes));

TEST_F(PlayerModelTest, CombinedModelKeepsOneSkeletonSwordAndHandsForBothThemes) {
  game::registerGameTypes(engine.registry());
  model = copyTemplate(CombinedTemplate);
  ASSERT_NE(model, nullptr);
  Animator* a = model->get<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controllerPath(), PlayerController);
  // Every joint the clips move is in the one skeleton, not inside a theme group.
  for (const std::string& path : controller().channels) {
    ASSERT_NE(model->find(path), nullptr) << path;
    EXPECT_EQ(path.find("Tenvar"), std::string::npos);
    EXPECT_EQ(path.find("Brakka"), std::string::npos);
  }
  for (const char* path : {HandR, HandL, FootR, FootL, Sword}) EXPECT_NE(model->find(path), nullptr) << path;
  EXPECT_FALSE(model->find(Sword)->activeSelf());
  // The sword is drawn alike in both themes, so it sits once on the hand, outside the groups.
  EXPECT_EQ(model->find(std::string(HandR) + "/Tenvar/Sword"), nullptr);
  EXPECT_EQ(model->find(std::string(HandR) + "/Brakka/Sword"), nullptr);
}

}  // namespace
}  // namespace sr::test
