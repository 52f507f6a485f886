// Ability doors through the trigger physics: the first door of a group entered grants its
// ability and closes the whole group (its sibling doors and any other collider under the
// parent); agents take no doors; a repeated ability is appended again; each door shows its
// table's label and picture, and one the table does not list shows neither and says so.
#include "tests/game/combat/combat_fixture.h"

namespace sr::test {
namespace {

class Doors : public CombatTest {
 protected:
  void SetUp() override { loadCombatLevel(); }
  std::vector<game::AbilityManger::AbilityType> gained() { return registry()->currentAbilities; }
  bool colliderOn(const std::string& path) { return probe<Collider>(path) && probe<Collider>(path)->enabled(); }
};

using A = game::AbilityManger::AbilityType;

TEST_F(Doors, TheFirstDoorEnteredGrantsItsAbilityAndClosesTheWholeGroup) {
  takeDoor(-2);
  EXPECT_EQ(gained(), std::vector<A>{A::Fire});
  EXPECT_TRUE(engine->log().contains("GotAbility: Fire"));
  EXPECT_TRUE(effect("AddAbility")->isEmitting());
  for (const char* path : {"Doors/FireDoor", "Doors/RasenganDoor", "Doors/Post"}) EXPECT_FALSE(colliderOn(path)) << path;
  // Back through the other door of the closed group: nothing more.
  Object& c = *find("Container");
  c.setPosition({0, 0, 10});
  frames(1);
  takeDoor(2);
  EXPECT_EQ(gained(), std::vector<A>{A::Fire});
  EXPECT_EQ(std::count_if(engine->log().captured().begin(), engine->log().captured().end(),
                          [](const std::string& l) { return l.find("GotAbility:") != std::string::npos; }),
            1);
  // The closed doors stay in sight.
  EXPECT_TRUE(shown("Doors/RasenganDoor"));
}

TEST_F(Doors, AnAgentRunningThroughADoorChangesNothing) {
  Object& agent = engine->world().create("Runner");
  agent.setTag("PlayerClone");
  BoxCollider& box = agent.add<BoxCollider>();
  box.isTrigger = true;
  agent.setPosition({-2, 1, 19});
  frames(1);
  agent.setPosition({-2, 1, 21});
  frames(1);
  EXPECT_TRUE(gained().empty());
  EXPECT_TRUE(colliderOn("Doors/FireDoor"));
}

TEST_F(Doors, ADoorOfTheCurrentAbilityAppendsItAgain) {
  registry()->addAbility(A::Fire);
  takeDoor(-2);
  EXPECT_EQ(gained(), (std::vector<A>{A::Fire, A::Fire}));
  EXPECT_EQ(registry()->getCurrentAbilityStr(), "123");
}

TEST_F(Doors, EachDoorShowsItsTitleAndACopyOfItsPicture) {
  EXPECT_EQ(probe<WorldText>("Doors/FireDoor/Sign/Label")->text, "Fire");
  EXPECT_EQ(probe<WorldText>("Doors/RasenganDoor/Sign/Label")->text, "Rasengan");
  ASSERT_NE(find("Doors/FireDoor/Sign/Picture"), nullptr);
  EXPECT_EQ(find("Doors/FireDoor/Sign/Picture")->localPosition(), (Vec3{0, 0.5f, 0}));
  EXPECT_NE(find("Doors/RasenganDoor/Sign/Picture"), nullptr);
}

class UnlistedDoor : public CombatTest {};

TEST_F(UnlistedDoor, ShowsNoLabelAndNoPictureLogsOneLineAndStillGrantsItsAbility) {
  loadCombatLevel({.extraObjects = R"(, {"name": "Lone", "position": [0, 0, 30], "children": [
      {"name": "TurnadoDoor", "components": [{"type": "Door", "abilityType": "Turnado", "doorUITransform": "Lone/TurnadoDoor/Sign"},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [3, 3, 0.4]}],
       "children": [{"name": "Sign", "children": [{"name": "Label", "components": [{"type": "WorldText", "text": ""}]}]}]}]})"});
  EXPECT_EQ(probe<WorldText>("Lone/TurnadoDoor/Sign/Label")->text, "");
  EXPECT_EQ(find("Lone/TurnadoDoor/Sign")->childCount(), 1);
  const auto& log = engine->log().captured();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("Door: Lone/TurnadoDoor grants Turnado") != std::string::npos; }),
            1);
  containerTo(30);
  EXPECT_EQ(registry()->currentAbilities, std::vector<A>{A::Turnado});
  // The only door under its parent closes only itself: the other group stays open.
  EXPECT_FALSE(probe<Collider>("Lone/TurnadoDoor")->enabled());
  EXPECT_TRUE(probe<Collider>("Doors/FireDoor")->enabled());
}

}  // namespace
}  // namespace sr::test
