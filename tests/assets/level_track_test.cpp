// The shipped levels' track objects: every gem, hazard and button carries the trigger it
// reacts through; each level's colour walls (as many as the level means to have) have one
// button of each colour below them; and in the
// real HUD a gem taken sends an icon that lands in the gem box and removes itself there.
#include "engine/physics/collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/register_game_types.h"
#include "game/track/gem.h"
#include "game/track/obstacle.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"
#include "game/track/wall_obstacle.h"
#include "tests/assets/game_assets_fixture.h"

#include <set>

namespace sr::test {
namespace {

class LevelTrack : public GameAssetsTest, public ::testing::WithParamInterface<int> {
 protected:
  LevelTrack() { game::registerGameTypes(engine.registry()); }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.scenes().loadBuildList(&error)) << error;
    ASSERT_TRUE(engine.scenes().load(GetParam())) << loggedLines("scene");
    frames(2);
  }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (Object* root : engine.world().roots())
      for (T* c : root->getAllInChildren<T>(true)) out.push_back(c);
    return out;
  }
  template <class T>
  void expectTriggers(const char* kind) {
    for (T* c : all<T>()) {
      Collider* collider = c->object().template get<Collider>();
      ASSERT_NE(collider, nullptr) << kind << " " << c->object().path() << " has no collider";
      EXPECT_TRUE(collider->isTrigger) << kind << " " << c->object().path();
    }
  }
};

TEST_P(LevelTrack, EveryTrackObjectReactsThroughATriggerOfItsOwn) {
  const std::vector<game::Gem*> gems = all<game::Gem>();
  EXPECT_GE(gems.size(), 40u);
  for (game::Gem* gem : gems) {
    EXPECT_TRUE(gem->_collider) << gem->object().path();
    EXPECT_TRUE(gem->mesh) << gem->object().path();
  }
  expectTriggers<game::Gem>("gem");
  expectTriggers<game::Obstacle>("obstacle");
  expectTriggers<game::WallObstacle>("wall part");
  expectTriggers<game::WallButton>("button");
  EXPECT_GE(all<game::Obstacle>().size(), 5u);
}

TEST_P(LevelTrack, ItsColourWallsEachHaveOneButtonOfEachColour) {
  // Walls by level: none in the first, then one, then none while the moving obstacles and
  // the shadow clones come in, then two at a time.
  constexpr std::size_t WallsOfLevel[] = {0, 0, 1, 0, 1, 0, 0, 2, 1, 2, 2};
  const std::vector<game::Wall*> walls = all<game::Wall>();
  ASSERT_EQ(walls.size(), WallsOfLevel[GetParam()]);
  for (game::Wall* wall : walls) {
    std::set<int> colors;
    for (game::WallButton* button : wall->object().getAllInChildren<game::WallButton>(true)) {
      EXPECT_EQ(button->parentWall.get(), wall);
      colors.insert(static_cast<int>(button->buttonColor));
    }
    EXPECT_EQ(colors, (std::set<int>{0, 1, 2}));
    ASSERT_TRUE(wall->_collider);
    EXPECT_NE(wall->wallObject->get<game::WallObstacle>(), nullptr) << "the panel is lethal";
  }
}

TEST_P(LevelTrack, AGemTakenSendsAnIconThatLandsInTheGemBoxAndGoes) {
  game::Gem* gem = all<game::Gem>().front();
  Object& player = game::Player::instance(engine)->object();
  player.setPosition(gem->object().position() - Vec3{0, 1, 0});
  player.get<CapsuleCollider>()->teleported();
  frames(1);
  ASSERT_EQ(game::GameManager::instance(engine)->currentLevelGainedGem, 1);
  Object* canvas = engine.world().find("Canvas");
  auto icons = [&] {
    int n = 0;
    for (int i = 0; i < canvas->childCount(); ++i) n += canvas->child(i)->name() == "GemIcon";
    return n;
  };
  EXPECT_EQ(icons(), 1);
  seconds(0.6);
  EXPECT_EQ(icons(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTrack, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sr::test
