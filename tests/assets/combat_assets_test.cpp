// The combat's shipped assets: every effect, glyph and template loads; the enemy runs on its
// own state machine in either theme and turns to stone when sealed; an agent of each theme is
// a clone that fights, in a see-through shadow look.
#include "engine/animation/animator.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/enemy.h"
#include "game/combat/shadow_clone_agent.h"
#include "game/player/player_clone.h"
#include "game/register_game_types.h"
#include "tests/assets/game_assets_fixture.h"

#include <filesystem>

namespace sr::test {
namespace {

// The base fixture builds the engine first, so this constructor can register the game's component
// types on it before a test body copies a template that uses them.
class CombatAssets : public GameAssetsTest {
 protected:
  CombatAssets() { game::registerGameTypes(engine.registry()); }
  // Lists the regular files directly inside one assets folder, without descending into subfolders.
  // The paths stay relative to the assets root, such as "effects/" plus the file name, because
  // that is the form the loaders take. A folder that does not exist makes the iterator throw,
  // which fails the test.
  static std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> out;
    const std::filesystem::path root = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets";
    for (const auto& e : std::filesystem::directory_iterator(root / folder))
      if (e.is_regular_file()) out.push_back(folder + "/" + e.path().filename().string());
    // Directory iteration has no specified order; sorting makes failures appear in the same order
    // on every machine.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(CombatAssets, EveryEffectGlyphAndTemplateLoads) {
  for (const std::string& path : filesUnder("effects")) {
    // A fresh object and emitter for each path, so an effect left over from the previous file
    // cannot hide one that failed to load.
    Object& o = engine.world().create("Probe");
    ParticleEmitter& e = o.add<ParticleEmitter>();
    e.setEffect(path);
    EXPECT_NE(e.effect(), nullptr) << path << "\n" << loggedLines(path);
  }
  for (const char* folder : {"textures/hands", "textures/doors", "textures/hud"})
    for (const std::string& path : filesUnder(folder)) {
      std::string error;
      EXPECT_TRUE(engine.render().textures().get(path, &error)) << path << ": " << error;
    }
  // copyTemplate already reports the loader's error when a template is refused; the check here
  // adds which path it was.
  for (const char* folder : {"templates/doors", "templates/effects"})
    for (const std::string& path : filesUnder(folder)) EXPECT_NE(copyTemplate(path), nullptr) << path;
  for (const char* path : {"templates/door.json", "templates/gate.json"}) EXPECT_NE(copyTemplate(path), nullptr) << path;
}

TEST_F(CombatAssets, TheEnemyRunsOnItsOwnStateMachineAndTurnsToStone) {
  Object* enemy = copyTemplate("templates/enemy.json");
  ASSERT_NE(enemy, nullptr);
  frames(1);
  game::Enemy* e = enemy->get<game::Enemy>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(enemy->compareTag("Enemy"));
  ASSERT_NE(e->_collider.get(), nullptr);
  ASSERT_NE(e->rBody.get(), nullptr);
  Animator* a = e->animator.get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentState(), "Idle");
  // The parameter only asks for the change: the state machine moves on as frames run, hence the
  // frames before the state is read.
  a->setBool("Run", true);
  frames(2);
  EXPECT_EQ(a->currentState(), "Run");
  // Without a game manager the Tenvar parts show; the Brakka ones wait hidden.
  EXPECT_TRUE(enemy->find("Model/Pelvis/Spine/Neck/Tenvar/Mask")->activeInHierarchy());
  EXPECT_FALSE(enemy->find("Model/Pelvis/Spine/Neck/Brakka/Helm")->activeInHierarchy());
  e->makeSealed();
  seconds(0.6);
  // Passing true takes in hidden objects as well, so the parts of the theme not on show must have
  // turned to stone too.
  for (MeshRenderer* r : enemy->getAllInChildren<MeshRenderer>(true))
    EXPECT_EQ(r->material()->name(), "materials/enemy/sealed.json") << r->object().path();
  EXPECT_FALSE(a->enabled());
}

TEST_F(CombatAssets, AnAgentOfEachThemeIsAFightingCloneInAShadowLook) {
  for (const char* path : {"templates/agent_tenvar.json", "templates/agent_brakka.json"}) {
    Object* agent = copyTemplate(path);
    ASSERT_NE(agent, nullptr) << path;
    EXPECT_TRUE(agent->compareTag("PlayerClone")) << path;
    EXPECT_NE(agent->get<game::ShadowCloneAgent>(), nullptr) << path;
    EXPECT_NE(agent->get<NavigationAgent>(), nullptr) << path;
    // A fatal check, since the next line dereferences the collider.
    ASSERT_NE(agent->get<BoxCollider>(), nullptr) << path;
    EXPECT_TRUE(agent->get<BoxCollider>()->isTrigger);
    game::PlayerClone* clone = agent->get<game::PlayerClone>();
    ASSERT_NE(clone, nullptr) << path;
    // The list holds the addresses of the clone's reference fields, so one loop can check that
    // each points at an object.
    for (const auto* effect : {&clone->fireVFX, &clone->rasenganVFX, &clone->turnadoVFX, &clone->swordLightningVFX,
                               &clone->swordRotateVFX})
      EXPECT_NE(effect->get(), nullptr) << path;
    EXPECT_NE(clone->sword.get(), nullptr) << path;
    EXPECT_NE(clone->animator.get(), nullptr) << path;
    for (MeshRenderer* r : agent->getAllInChildren<MeshRenderer>(true)) {
      // The look needs both the material's transparent flag and an alpha below 1, on hidden parts
      // as well as shown ones.
      EXPECT_TRUE(r->material()->transparent) << r->object().path();
      EXPECT_LT(r->material()->color.a, 1.0f) << r->object().path();
    }
  }
}

}  // namespace
}  // namespace sr::test
