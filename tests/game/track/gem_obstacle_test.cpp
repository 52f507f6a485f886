// Gems and obstacles through the trigger physics: a gem goes once to the bank and the level's
// count, with its effect, its flying icon and its sound, whether the character or a clone
// takes it, also when both reach it in the same step; other tags leave it be. An obstacle
// kills the character, removes a clone, and lets everything else pass.
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/track/gem.h"
#include "tests/game/track/track_fixture.h"

namespace sr::test {
namespace {

// A gem 20 m ahead on the centre line, an obstacle 40 m ahead, and an enemy and an untagged
// box waiting at x = -50.
const std::string Track = R"(,
  {"name": "Gem", "position": [0, 1, 20], "components": [{"type": "Gem"},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.6}, {"type": "MeshRenderer", "mesh": "sphere"}]},
  {"name": "Spikes", "position": [0, 0, 40], "components": [{"type": "Obstacle"},
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 1]}]},
  {"name": "Enemy", "tag": "Enemy", "position": [-50, 0, 0], "components": [
    {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]},
  {"name": "Crate", "position": [-50, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0]}]})";

const Vec3 AtGem{0, 0, 20};
const Vec3 AtSpikes{0, 0, 40};

class GemTest : public TrackTest {
 protected:
  void SetUp() override {
    loadLevel(Track);
    manager()->setGemAmount(7);
  }
  game::Gem* gem() { return probe<game::Gem>("Gem"); }
  int iconCount() {
    int n = 0;
    Object* canvas = find("Canvas");
    for (int i = 0; i < canvas->childCount(); ++i) n += canvas->child(i)->name() == "GemIcon";
    return n;
  }
};

TEST_F(GemTest, TheCharacterTakesAGemWithItsEffectsThenTheGemGoes) {
  touch({{"Player", AtGem}});
  EXPECT_EQ(manager()->gemAmount(), 8);
  EXPECT_EQ(manager()->currentLevelGainedGem, 1);
  EXPECT_EQ(probe<Text>("Canvas/GemBox/GemText")->text, "8");
  EXPECT_FALSE(gem()->_collider->enabled());
  EXPECT_FALSE(gem()->mesh->enabled());
  EXPECT_EQ(plays("gem"), 1);
  EXPECT_NE(find("Player/Collect"), nullptr) << "the collect effect rides on the character";
  EXPECT_EQ(iconCount(), 1);
  EXPECT_EQ(logCount("gem: taken (1 this level)"), 1);

  // The icon leaves after 0.1 s and lands on the gem box 0.2 s later.
  runner->runSeconds(0.35);
  const Vec3 box = find("Canvas/GemBox")->position();
  Object* canvas = find("Canvas");
  Object* icon = canvas->child(canvas->childCount() - 1);
  ASSERT_EQ(icon->name(), "GemIcon");
  EXPECT_NEAR(icon->position().x, box.x, 0.01f);
  EXPECT_NEAR(icon->position().y, box.y, 0.01f);

  // Inert and invisible until one second after the pickup, then gone.
  runner->runSeconds(0.55);
  EXPECT_TRUE(exists("Gem"));
  runner->runSeconds(0.2);
  EXPECT_FALSE(exists("Gem"));
  EXPECT_EQ(manager()->gemAmount(), 8);
}


TEST_F(GemTest, CharacterAndCloneTogetherCountOnce) {
  // Both enter in the same physics step: one event each, delivered one after the other.
  touch({{"Player", AtGem}, {"Clone 1", AtGem}});
  EXPECT_EQ(manager()->gemAmount(), 8);
  EXPECT_EQ(manager()->currentLevelGainedGem, 1);
  EXPECT_EQ(plays("gem"), 1);
  EXPECT_EQ(iconCount(), 1);
  // A later clone meets a gem whose collider is off.
  touch({{"Clone 2", AtGem}});
  EXPECT_EQ(manager()->currentLevelGainedGem, 1);
}

TEST_F(GemTest, ACloneCollectsForThePlayer) {
  touch({{"Clone 1", AtGem}});
  EXPECT_EQ(manager()->gemAmount(), 8);
  EXPECT_EQ(manager()->currentLevelGainedGem, 1);
  EXPECT_EQ(plays("gem"), 1);
  EXPECT_NE(find("Player/Collect"), nullptr) << "the effect shows on the character, not the clone";
}

TEST_F(GemTest, OtherTagsLeaveTheGem) {
  touch({{"Enemy", AtGem}, {"Crate", AtGem}});
  EXPECT_EQ(manager()->currentLevelGainedGem, 0);
  EXPECT_TRUE(gem()->_collider->enabled());
  EXPECT_TRUE(gem()->mesh->enabled());
  runner->runSeconds(1.5);
  EXPECT_TRUE(exists("Gem"));
  touch({{"Player", AtGem}});
  EXPECT_EQ(manager()->currentLevelGainedGem, 1);
}

class ObstacleTest : public TrackTest {
 protected:
  void SetUp() override { loadLevel(Track); }
};

TEST_F(ObstacleTest, KillsTheCharacter) {
  touch({{"Player", AtSpikes}});
  EXPECT_EQ(player()->health(), 0.0f);
  EXPECT_TRUE(manager()->playerKilled);
  EXPECT_EQ(logCount("obstacle: killed the player (Spikes)"), 1);
}

TEST_F(ObstacleTest, RemovesACloneAndSparesTheCharacter) {
  touch({{"Clone 1", AtSpikes}});
  EXPECT_FALSE(exists("Clone 1"));
  EXPECT_TRUE(exists("Clone 2"));
  EXPECT_EQ(player()->health(), 1000.0f);
  EXPECT_FALSE(manager()->playerKilled);
}

TEST_F(ObstacleTest, IgnoresEveryOtherTag) {
  touch({{"Enemy", AtSpikes}, {"Crate", AtSpikes}});
  EXPECT_TRUE(exists("Enemy"));
  EXPECT_TRUE(exists("Crate"));
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_EQ(logCount("obstacle:"), 0);
}

class DestroyOnTriggerTest : public TrackTest {};

// A flying icon that meets the gem box's 2D trigger removes itself; the box stays, and so does
// an icon that has not reached it.
TEST_F(DestroyOnTriggerTest, RemovesItsOwnObjectWhenA2DColliderEntersAndLeavesTheOther) {
  loadLevel(R"(,
    {"name": "Box", "position": [500, 60, 0], "components": [{"type": "BoxCollider2D", "size": [60, 60], "isTrigger": true}]},
    {"name": "Icon", "position": [100, 900, 0], "components": [{"type": "CircleCollider2D", "radius": 20},
      {"type": "DestroyOnTrigger"}]},
    {"name": "Other", "position": [100, 700, 0], "components": [{"type": "CircleCollider2D", "radius": 20},
      {"type": "DestroyOnTrigger"}]})");
  frames(2);
  EXPECT_TRUE(exists("Icon"));
  find("Icon")->setPosition({510, 70, 0});
  frames(1);
  EXPECT_FALSE(exists("Icon"));
  EXPECT_TRUE(exists("Box"));
  EXPECT_TRUE(exists("Other"));
}

}  // namespace
}  // namespace sr::test
