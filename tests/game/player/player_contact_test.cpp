// Enemy contacts with the character, through the trigger physics: an attacking character
// kills exactly the enemy that touched it; one that is not attacking first ends the slow
// motion and then dies; other tags are left to react themselves; after the death the
// character's collider is off, so nothing reacts to it any more.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "game/combat/enemy.h"
#include "tests/game/player/player_fixture.h"

namespace sr::test {
namespace {

// A gem-like trigger 30 m ahead on the centre line, counting the character's touches.
const std::string Gem = R"(, {"name": "Gem", "position": [0, 0, 30], "components": [{"type": "PlayerTouchCounter"},
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 1]}]})";

class PlayerContacts : public PlayerTest {
 protected:
  void SetUp() override {
    loadLevel(Gem);
    manager()->onStartGamePanelClicked();
    frames(1);
  }
  // Brings `enemy` of the group onto the character and runs the frame whose physics step sees it.
  void bringToPlayer(const std::string& enemy) {
    Object* o = find("Group/" + enemy);
    ASSERT_NE(o, nullptr) << enemy;
    o->setPosition(find(PlayerPath)->position());
    o->get<BoxCollider>()->teleported();
    frames(1);
  }
  // Moves the container (and so the character) to world z `z`.
  void containerTo(float z) {
    Object& container = *find("Container");
    const Vec3 p = container.position();
    container.setPosition({p.x, p.y, z});
  }
};

TEST_F(PlayerContacts, AnAttackingCharacterKillsExactlyTheEnemyThatTouchedIt) {
  attack()->enemiesParent = find("Group");
  player()->isAttacking = true;
  bringToPlayer("Enemy 2");
  ASSERT_EQ(KillRecorder::killed(), std::vector<std::string>{"Enemy 2"});
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_EQ(player()->health(), 1000.0f);
  // Knocked back and removed half a second of game time later.
  EXPECT_EQ(groupCount(), 3);
  frames(static_cast<int>(game::Enemy::RemoveDelaySeconds / HeadlessRunner::DefaultFrameSeconds) + 1);
  EXPECT_EQ(groupCount(), 2);
  bringToPlayer("Enemy 3");
  EXPECT_EQ(KillRecorder::killed(), (std::vector<std::string>{"Enemy 2", "Enemy 3"}));
}

TEST_F(PlayerContacts, ACharacterThatIsNotAttackingEndsTheSlowMotionThenDies) {
  enterEncounter();
  ASSERT_EQ(autoMove()->speed, 5.0f);
  bringToPlayer("Enemy 1");
  // The slow motion ended: normal speeds, the buttons gone, the timer full.
  EXPECT_FALSE(attack()->inSlowMotion);
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(playerAnimator()->speed(), 1.0f);
  EXPECT_FALSE(shown("Canvas/Hint"));
  EXPECT_FALSE(shown("Canvas/TenvarSigns"));
  EXPECT_FLOAT_EQ(probe<Image>("Canvas/Hint")->fillAmount(), 1.0f);
  // And then the death: nobody was killed, the whole group and the clones are removed.
  EXPECT_TRUE(KillRecorder::killed().empty());
  EXPECT_TRUE(manager()->playerKilled);
  EXPECT_EQ(player()->health(), 0.0f);
  // The contact came in the physics stage: the removals took effect at the end of that frame.
  EXPECT_EQ(groupCount(), 0);
  EXPECT_EQ(agentCount(), 0);
  frames(2);
  EXPECT_EQ(playerAnimator()->currentState(), "Die");
}

TEST_F(PlayerContacts, OtherTagsAreLeftToReactThemselves) {
  containerTo(30);  // through the gem
  frames(1);
  EXPECT_EQ(probe<PlayerTouchCounter>("Gem")->touches, 1);
  EXPECT_FALSE(manager()->playerKilled);
  EXPECT_TRUE(KillRecorder::killed().empty());
  EXPECT_EQ(player()->health(), 1000.0f);
}

TEST_F(PlayerContacts, AfterTheDeathNothingReactsToTheCharacter) {
  player()->setHealth(0);
  ASSERT_NE(player()->playerCollider.get(), nullptr);
  EXPECT_FALSE(player()->playerCollider->enabled());
  frames(1);
  containerTo(30);  // a gem in its way now hears nothing
  frames(2);
  EXPECT_EQ(probe<PlayerTouchCounter>("Gem")->touches, 0);
  // An enemy that runs into the dead character neither dies nor reaches it: were the
  // contact heard, the slow motion would end again.
  attack()->inSlowMotion = true;
  attack()->hintProgressSpeed = 0;  // the encounter waits; only a contact could end it
  Object& enemy = engine->world().create("Straggler");
  enemy.setTag("Enemy");
  enemy.add<game::Enemy>();
  enemy.add<KillRecorder>();
  enemy.setPosition(find(PlayerPath)->position());
  BoxCollider& box = enemy.add<BoxCollider>();
  box.isTrigger = true;
  box.size = {1, 2, 1};
  frames(3);
  EXPECT_TRUE(KillRecorder::killed().empty());
  EXPECT_TRUE(attack()->inSlowMotion);
}

}  // namespace
}  // namespace sr::test
