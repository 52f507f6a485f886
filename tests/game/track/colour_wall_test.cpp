// Colour walls through the trigger physics: each wall draws its colour on its own, a third
// of the time each, and shows it by material and symbol; a button of its colour opens it
// (panel collider off, the panel sunk to -4.2, one sound), from the character or a clone; any
// other button only sinks, a unit per contact; the closed panel and the posts kill the
// character and let clones through; an open wall's posts stay lethal.
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"
#include "tests/game/track/track_fixture.h"

#include <array>

namespace sr::test {
namespace {

using game::Wall;
using game::WallColor;

// A wall at z = 30 named `name`: its panel (lethal, with one symbol per colour), a lethal
// post at x = 6, and three buttons 10 m before it at x = -4, 0 and 4 (yellow, blue, red).
std::string wall(const std::string& name, float z = 30) {
  const std::string p = name + "/Panel";
  return R"(, {"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) + R"(], "components": [
      {"type": "Wall", "wallObject": ")" + p + R"(", "yellowMat": "Yellow", "blueMat": "Blue", "redMat": "Red",
       "yellowSymbol": ")" + p + R"(/Triangle", "blueSymbol": ")" + p + R"(/Circle", "redSymbol": ")" + p + R"(/Square"}],
     "children": [
      {"name": "Panel", "position": [0, 2, 0], "components": [{"type": "WallObstacle"},
        {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 0.5]}, {"type": "MeshRenderer", "mesh": "box"}],
       "children": [{"name": "Triangle"}, {"name": "Circle"}, {"name": "Square"}]},
      {"name": "Post", "position": [6, 2, 0], "components": [{"type": "WallObstacle"},
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 0.5]}]},
      {"name": "Yellow", "position": [-4, 0, -10], "components": [{"type": "WallButton", "buttonColor": "Yellow"},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.4, 2]}]},
      {"name": "Blue", "position": [0, 0, -10], "components": [{"type": "WallButton", "buttonColor": "Blue"},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.4, 2]}]},
      {"name": "Red", "position": [4, 0, -10], "components": [{"type": "WallButton", "buttonColor": "Red"},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.4, 2]}]}]})";
}

const Vec3 OnYellow{-4, 0, 20}, OnBlue{0, 0, 20}, OnRed{4, 0, 20};
const Vec3 AtPanel{0, 0, 30}, AtPost{6, 0, 30};
const Vec3 Away{50, 0, 0};

class ColourWallTest : public TrackTest {
 protected:
  void SetUp() override {
    engine->render().materials().create("Yellow", Color::white(), nullptr);
    engine->render().materials().create("Blue", Color::white(), nullptr);
    engine->render().materials().create("Red", Color::white(), nullptr);
  }
  // One wall whose colour is then set to `color`, as its draw would have made it.
  void loadWall(WallColor color) {
    loadLevel(wall("Wall"));
    theWall()->currentColor = color;
  }
  Wall* theWall() { return probe<Wall>("Wall"); }
  float localY(const std::string& path) { return find(path)->localPosition().y; }
};

TEST_F(ColourWallTest, EachWallDrawsItsColourAloneAndShowsIt) {
  constexpr int WallCount = 300;
  std::string walls;
  for (int i = 0; i < WallCount; ++i) walls += wall("Wall " + std::to_string(i), 30.0f + 20.0f * i);
  loadLevel(walls);
  std::array<int, 3> counts{};
  int sameAsPrevious = 0;
  const char* symbols[] = {"Triangle", "Circle", "Square"};
  for (int i = 0; i < WallCount; ++i) {
    const std::string name = "Wall " + std::to_string(i);
    Wall* w = probe<Wall>(name);
    const int c = static_cast<int>(w->currentColor);
    ASSERT_GE(c, 0);
    ASSERT_LT(c, 3);
    ++counts[static_cast<std::size_t>(c)];
    if (i > 0 && probe<Wall>("Wall " + std::to_string(i - 1))->currentColor == w->currentColor) ++sameAsPrevious;
    EXPECT_EQ(w->mesh->material()->name(), Wall::colorName(w->currentColor)) << name;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(find(name + "/Panel/" + symbols[s])->activeSelf(), s == c) << name;
    EXPECT_FALSE(w->opened);
  }
  // 100 expected of each; 60..140 is more than four standard deviations either side.
  for (int n : counts) {
    EXPECT_GT(n, 60);
    EXPECT_LT(n, 140);
  }
  // Independent neighbours match a third of the time (about 100 of 299).
  EXPECT_GT(sameAsPrevious, 60);
  EXPECT_LT(sameAsPrevious, 140);
  EXPECT_EQ(logCount("wall: colour "), WallCount);
}

TEST_F(ColourWallTest, TheRightButtonOpensTheWall) {
  loadWall(WallColor::Blue);
  touch({{"Player", OnBlue}});
  EXPECT_TRUE(theWall()->opened);
  EXPECT_FALSE(theWall()->_collider->enabled());
  EXPECT_EQ(plays("wall"), 1);
  runner->runSeconds(0.25);
  EXPECT_FLOAT_EQ(localY("Wall/Panel"), -4.2f);
  EXPECT_FLOAT_EQ(localY("Wall/Blue"), -1.0f);
  // The character runs through where the panel stood.
  touch({{"Player", AtPanel}});
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_EQ(logCount("wall: button Blue pressed"), 1);
  EXPECT_EQ(logCount("wall: opened by Blue"), 1);
}

TEST_F(ColourWallTest, AWrongButtonOnlySinks) {
  loadWall(WallColor::Red);
  touch({{"Player", OnYellow}});
  runner->runSeconds(0.25);
  EXPECT_FLOAT_EQ(localY("Wall/Yellow"), -1.0f);
  EXPECT_FALSE(theWall()->opened);
  EXPECT_TRUE(theWall()->_collider->enabled());
  EXPECT_FLOAT_EQ(localY("Wall/Panel"), 2.0f);
  EXPECT_EQ(plays("wall"), 0);
  touch({{"Player", AtPanel}});
  EXPECT_TRUE(manager()->playerKilled) << "the closed wall kills";
  EXPECT_EQ(logCount("wall: killed the player (Wall/Panel)"), 1);
}

TEST_F(ColourWallTest, ACloneOnTheRightButtonOpensItForTheCharacter) {
  loadWall(WallColor::Yellow);
  touch({{"Clone 1", OnYellow}});
  EXPECT_TRUE(theWall()->opened);
  runner->runSeconds(0.2);
  touch({{"Player", AtPanel}});
  EXPECT_FALSE(manager()->playerKilled);
}

TEST_F(ColourWallTest, EveryContactSinksTheButtonOnceMoreAndTheWallOpensOnce) {
  loadWall(WallColor::Red);
  touch({{"Player", OnRed}});
  touch({{"Clone 1", OnRed}});
  touch({{"Clone 2", OnRed}});
  runner->runSeconds(0.25);
  EXPECT_FLOAT_EQ(localY("Wall/Red"), -3.0f);
  EXPECT_EQ(plays("wall"), 1) << "no second sound";
  EXPECT_FLOAT_EQ(localY("Wall/Panel"), -4.2f);
  EXPECT_EQ(logCount("wall: button Red pressed"), 3);
  EXPECT_EQ(logCount("wall: opened by"), 1);
  // No second tween of the panel either: moved by hand, it stays where it was put.
  find("Wall/Panel")->setLocalPosition({0, -9, 0});
  theWall()->wallButtonPressed(WallColor::Red);
  runner->runSeconds(0.25);
  EXPECT_FLOAT_EQ(localY("Wall/Panel"), -9.0f);
}

TEST_F(ColourWallTest, ClonesPassTheClosedWallAndThePostsStayLethalWhenOpen) {
  loadWall(WallColor::Blue);
  touch({{"Clone 1", AtPanel}, {"Clone 2", AtPost}});
  EXPECT_TRUE(exists("Clone 1"));
  EXPECT_TRUE(exists("Clone 2"));
  EXPECT_FALSE(manager()->playerKilled);
  touch({{"Clone 1", Away}, {"Clone 2", Away}, {"Player", OnBlue}});
  ASSERT_TRUE(theWall()->opened);
  touch({{"Player", AtPost}});
  EXPECT_TRUE(manager()->playerKilled) << "only the panel's collider goes off";
  EXPECT_EQ(logCount("wall: killed the player (Wall/Post)"), 1);
}

TEST_F(ColourWallTest, OtherTagsPressNothing) {
  loadLevel(wall("Wall") + R"(, {"name": "Enemy", "tag": "Enemy", "position": [-50, 0, 0], "components": [
      {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]})");
  const WallColor color = theWall()->currentColor;
  const std::string button = std::string("Wall/") + Wall::colorName(color);
  touch({{"Enemy", find(button)->position()}});
  runner->runSeconds(0.25);
  EXPECT_FLOAT_EQ(localY(button), 0.0f);
  EXPECT_FALSE(theWall()->opened);
  touch({{"Enemy", AtPanel}});
  EXPECT_TRUE(exists("Enemy"));
}

}  // namespace
}  // namespace sr::test
