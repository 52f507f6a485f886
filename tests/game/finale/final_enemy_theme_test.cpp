// The final enemy of the shipped level 1 in each launch theme: it draws its own theme's model
// and nothing of the other's, while what the fight reaches into it (the animator and its punch
// events, the hands, the pelvis with the body the score blocks count) holds in both.
#include "engine/render/mesh_renderer.h"
#include "game/core/launch_theme.h"
#include "tests/game/finale/finale_fixture.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

using game::GameName;

struct BossThemeCase {
  const char* name;
  GameName theme;
  const char* ownMaterials;    // every drawn part's material starts so
  const char* otherMaterials;  // and none so
};

void PrintTo(const BossThemeCase& c, std::ostream* os) { *os << c.name; }

class BossTheme : public FinaleTest, public ::testing::WithParamInterface<BossThemeCase> {};

TEST_P(BossTheme, TheEnemyWearsTheLaunchThemeAndFightsTheSame) {
  const BossThemeCase& c = GetParam();
  game::LaunchTheme::set(engine, c.theme);
  loadLevel();
  ASSERT_EQ(manager()->gameName, c.theme);
  Object* model = engine.world().find("Finale/FinalEnemy/Model");
  ASSERT_NE(model, nullptr);

  int drawn = 0;
  for (const MeshRenderer* r : model->getAllInChildren<MeshRenderer>(true)) {
    const std::string material = r->material() ? r->material()->name() : "<none>";
    if (!r->object().activeInHierarchy()) {
      EXPECT_EQ(material.rfind(c.ownMaterials, 0), std::string::npos) << r->object().path() << " hidden in its theme";
      continue;
    }
    ++drawn;
    EXPECT_EQ(material.rfind(c.ownMaterials, 0), 0u) << r->object().path() << " draws " << material;
    EXPECT_EQ(material.rfind(c.otherMaterials, 0), std::string::npos) << r->object().path();
  }
  EXPECT_GT(drawn, 15) << "a whole figure, not a few boxes";

  // The references the fight follows are the same joints in both themes.
  EXPECT_EQ(boss()->pelvis.get(), model->find("Pelvis"));
  EXPECT_EQ(boss()->rightHandTransform.get(), model->find("Pelvis/ArmR/Hand"));
  EXPECT_EQ(boss()->leftHandTransform.get(), model->find("Pelvis/ArmL/Hand"));
  const Collider* body = boss()->pelvis.get()->get<Collider>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->object().tag(), "FinalEnemy");

  // Its first punch, 2 s into the fight, plays and lands through the model's own events.
  runToTheFight();
  seconds(2.6);
  EXPECT_FLOAT_EQ(player()->finalHealth, 1.0f - game::FinalEnemy::PunchDamage);
  EXPECT_EQ(loggedLines("Animator"), "");
}

INSTANTIATE_TEST_SUITE_P(Themes, BossTheme,
                         ::testing::Values(BossThemeCase{"Tenvar", GameName::Tenvar, "materials/boss/tenvar_",
                                                         "materials/boss/brakka_"},
                                           BossThemeCase{"Brakka", GameName::Brakka, "materials/boss/brakka_",
                                                         "materials/boss/tenvar_"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
