// What the autoplayer decides while running: its line passes beside lethal parts rather than
// through them, takes gems that lie off its way, runs over the floor button of the colour the
// wall shows (whichever of the three it is) before the wall, and is on its line before an
// encounter freezes the steering.
#include "app/bot/route_planner.h"
#include "app/bot/track_view.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/wall.h"
#include "tests/game/track/track_fixture.h"

#include <cmath>
#include <string>

namespace sr::test {
namespace {

constexpr float Frame = 1.0f / 60;
constexpr float Speed = 20;  // metres per second, as the level rig runs

// A colour wall across the whole steering range at z = 40, its buttons 14 m before it.
const std::string Wall = R"(,
  {"name": "Wall", "position": [0, 0, 40], "components": [
    {"type": "Wall", "wallObject": "Wall/Panel", "yellowMat": "Yellow", "blueMat": "Blue", "redMat": "Red"}],
   "children": [
    {"name": "Panel", "position": [0, 2, 0], "components": [{"type": "WallObstacle"},
      {"type": "BoxCollider", "isTrigger": true, "size": [16, 4, 0.4]}, {"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Yellow", "position": [-5, 0, -14], "components": [{"type": "WallButton", "buttonColor": "Yellow"},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.3, 0], "size": [3, 0.8, 3]}]},
    {"name": "Blue", "position": [0, 0, -14], "components": [{"type": "WallButton", "buttonColor": "Blue"},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.3, 0], "size": [3, 0.8, 3]}]},
    {"name": "Red", "position": [5, 0, -14], "components": [{"type": "WallButton", "buttonColor": "Red"},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.3, 0], "size": [3, 0.8, 3]}]}]})";

std::string spikes(const std::string& name, float x, float z) {
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "components": [{"type": "Obstacle"},
           {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [3, 1, 1]}]})";
}

std::string gem(const std::string& name, float x, float z) {
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 1, " + std::to_string(z) +
         R"(], "components": [{"type": "Gem"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.8}]})";
}

class BotRoute : public TrackTest {
 protected:
  void SetUp() override {
    for (const char* colour : {"Yellow", "Blue", "Red"}) engine->render().materials().create(colour, Color::white(), nullptr);
  }
  // The character running at the rig's speed from z = 0, seen over one frame.
  void run(const std::string& track) {
    loadLevel(track);
    place("Player", {0, 0, -Speed * Frame});
    ASSERT_TRUE(view.look(*engine));
    touch({{"Player", {0, 0, 0}}});
    ASSERT_TRUE(view.look(*engine));
    ASSERT_NEAR(view.runner().forwardSpeed, Speed, 0.01f);
  }
  // Where the planned line is while the character runs over the point `metres` ahead.
  float lineAt(float metres) {
    const int step = 1 + static_cast<int>(std::floor(metres / (Speed * planner.settings().stepSeconds) + 1e-4f));
    const std::optional<float> x = planner.plan(view, engine->clock().gameTime(), Frame, step);
    EXPECT_TRUE(x.has_value());
    return x.value_or(0);
  }

  app::bot::TrackView view;
  app::bot::RoutePlanner planner;
};

TEST_F(BotRoute, PassesBesideLethalPartsWithRoomToSpare) {
  // Spikes straight ahead, then spikes where the first swerve would lead.
  run(spikes("Ahead", 0, 12) + spikes("Beyond", 2.5f, 30) + spikes("BeyondLeft", -2.5f, 30));
  const float reach = 1.5f + planner.settings().runnerRadius;
  EXPECT_GT(std::fabs(lineAt(12)), reach);
  EXPECT_GT(std::fabs(lineAt(30) - 2.5f), reach);
  EXPECT_GT(std::fabs(lineAt(30) + 2.5f), reach);
}

TEST_F(BotRoute, TakesGemsOffItsWayWhenNothingLethalIsThere) {
  run(gem("Gem1", 3, 20) + gem("Gem2", 3, 24) + gem("Gem3", 3, 28));
  for (float z : {20.0f, 24.0f, 28.0f}) EXPECT_NEAR(lineAt(z), 3, 0.8f) << z;
}

}  // namespace
}  // namespace sr::test

namespace sr::game {
void PrintTo(WallColor colour, std::ostream* os) { *os << Wall::colorName(colour); }
}  // namespace sr::game

namespace sr::test {
namespace {

class BotRouteToWall : public BotRoute, public ::testing::WithParamInterface<game::WallColor> {};

TEST_P(BotRouteToWall, RunsOverTheButtonOfTheColourTheWallShows) {
  const int colour = static_cast<int>(GetParam());
  const float buttonX[] = {-5, 0, 5};  // yellow, blue, red
  run(Wall);
  game::Wall* wall = find("Wall")->get<game::Wall>();
  const MaterialRef shown[] = {wall->yellowMat, wall->blueMat, wall->redMat};
  find("Wall/Panel")->get<MeshRenderer>()->setSharedMaterial(shown[colour]);
  ASSERT_EQ(app::bot::TrackView::colourShown(*wall), colour);
  // The button is 3 m wide: the character's capsule touches it within half that and its radius.
  EXPECT_LT(std::fabs(lineAt(26) - buttonX[colour]), 1.5f + planner.settings().runnerRadius);
}

INSTANTIATE_TEST_SUITE_P(Colours, BotRouteToWall,
                         ::testing::Values(game::WallColor::Yellow, game::WallColor::Blue, game::WallColor::Red),
                         [](const ::testing::TestParamInfo<game::WallColor>& c) {
                           return std::string(game::Wall::colorName(c.param));
                         });

TEST_F(BotRoute, IsOnItsLineBeforeAnEncounterFreezesTheSteering) {
  // An enemy group whose volume starts at z = 20; spikes across the middle 6 m after it,
  // where the steering will be frozen.
  run(R"(, {"name": "Group", "position": [0, 0, 40], "components": [{"type": "EnemiesParent"},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, -8], "size": [16, 3, 24]}]})" +
      spikes("InTheFreeze", 0, 26));
  const float before = lineAt(19);
  EXPECT_GT(std::fabs(before), 1.5f + planner.settings().runnerRadius) << "clear of the spikes before the freeze";
  EXPECT_NEAR(lineAt(23), before, 0.01f) << "no change of lane inside the freeze";
}

}  // namespace
}  // namespace sr::test
