// A level that breaks a rule of its mechanics by where it places a piece is refused at load,
// before anything of it runs, with the file, line and column of the piece's placement, the
// object and a sentence naming the rule; the scene that was running stays.
#include "game/register_game_types.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

// Builds small scenes as JSON text, loads them through the real scene loader and compares the
// refusal with the expected wording and position. The helper functions return the text of one
// piece each, with switches that leave out a single part, so that a case can break one rule while
// the rest of the piece stays valid. The tests join these texts and hand them to load(), which
// overwrites the same level file on each call, and then read refusal(). Reported positions depend
// on the exact text, so a changed space or line break in a helper can shift the expected columns
// and lines.
class PlacementRulesTest : public EngineTest {
 protected:
  // The base fixture is constructed first, so the engine exists here, and the component names used
  // in the scene texts are registered before a test body loads anything.
  PlacementRulesTest() { game::registerGameTypes(engine->registry()); }

  // Loads a scene of the given top-level objects, one a line from line 2.
  bool load(const std::vector<std::string>& objects) {
    std::string text = "{\"objects\": [\n";
    // JSON allows no comma after the last element, so the last object gets only the line break. An
    // object whose own text holds a line break, as wall() returns, pushes the ones after it down
    // by a line.
    for (std::size_t i = 0; i < objects.size(); ++i) text += objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
    assets.write("scenes/level.json", text + "]}");
    return engine->scenes().loadFile("scenes/level.json");
  }
  std::string refusal() const { return engine->scenes().lastRefusal(); }
};

const std::string DoorTrigger = R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 0.5]})";
const std::string GroupTrigger = R"({"type": "BoxCollider", "isTrigger": true, "size": [16, 3, 28]})";
std::string door(const std::string& name, bool collider = true) {
  // The name changes only the object's name: a door called "Turnado" still has abilityType "Fire".
  // Without the collider the preceding comma goes too, which keeps the list valid.
  return R"({"name": ")" + name + R"(", "components": [{"type": "Door", "abilityType": "Fire"})" +
         (collider ? ", " + DoorTrigger : "") + "]}";
}
std::string enemy(const std::string& name) {
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [{"type": "Enemy"}, {"type": "BoxCollider", "isTrigger": true}]})";
}
std::string button(const char* colour, const char* name = nullptr) {
  // The object name is the given name, or else the colour, followed by "Button". Passing "Second"
  // with Blue gives a second blue button called SecondButton, whose path differs from that of
  // BlueButton.
  return std::string(R"({"name": ")") + (name ? name : colour) + R"(Button", "components": [{"type": "WallButton", "buttonColor": ")" +
         colour + R"("}, {"type": "BoxCollider", "isTrigger": true}]})";
}
// A colour wall with its panel and the given children besides the panel.
std::string wall(const std::string& children, bool lethalPanel = true) {
  // The panel is referred to by the path "Wall/Panel", which matches the names fixed here. With
  // lethalPanel false only the WallObstacle is missing; the collider and the renderer stay, so
  // that one absence is what gets refused.
  return R"({"name": "Wall", "components": [{"type": "Wall", "wallObject": "Wall/Panel"}], "children": [
    {"name": "Panel", "components": [)" + std::string(lethalPanel ? R"({"type": "WallObstacle"}, )" : "") +
         R"({"type": "BoxCollider", "isTrigger": true}, {"type": "MeshRenderer", "mesh": "box"}]})" +
         (children.empty() ? "" : ", " + children) + "]}";
}

// The counterpart of the broken cases: if a check were too strict, this level would be refused and
// the message printed. The door group is a plain parent object with no component of its own.
TEST_F(PlacementRulesTest, ALevelThatKeepsEveryRuleLoads) {
  ASSERT_TRUE(load({
      R"({"name": "Doors", "children": [)" + door("Fire") + ", " + door("Turnado") + "]}",
      R"({"name": "Enemies", "components": [{"type": "EnemiesParent"}, )" + GroupTrigger + "], \"children\": [" +
          enemy("Enemy 1") + ", " + enemy("Enemy 2") + "]}",
      // The buttons may stand deeper below the wall.
      wall(R"({"name": "Buttons", "children": [)" + button("Yellow") + ", " + button("Blue") + ", " + button("Red") + "]}"),
      R"({"name": "Loader", "components": [{"type": "Loader", "firstSceneIndex": 1, "levelCount": 10}]})"}))
      << refusal();
  EXPECT_NE(find("Doors/Fire"), nullptr);
  EXPECT_EQ(engine->scenes().refusalCount(), 0);
}

struct BrokenCase {
  // Becomes the suffix of the generated test name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> objects;
  std::string expected;  // the whole refusal after "scenes/level.json:"
};

class BrokenPlacement : public PlacementRulesTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPlacement, IsRefusedAtThePlacementNamingTheRule) {
  // A level is running; the broken one must leave it as it was.
  ASSERT_TRUE(load({R"({"name": "Running"})"}));
  // Without this the later check that "Running" is still there would prove nothing.
  ASSERT_NE(find("Running"), nullptr);
  // This writes over the file the running scene came from, so the scene can survive only in
  // memory.
  EXPECT_FALSE(load(GetParam().objects));
  EXPECT_EQ(refusal(), "assets/scenes/level.json:" + GetParam().expected);
  EXPECT_NE(find("Running"), nullptr);
  // The log carries the same message behind "scene: ", so the reason is visible without asking for
  // the last refusal.
  EXPECT_TRUE(engine->log().contains("scene: assets/scenes/level.json:" + GetParam().expected)) << refusal();
}

// Lets the test library print the case's name instead of the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenPlacement,
    ::testing::Values(
        BrokenCase{"DoorWithoutGroup", {R"({"name": "Ok"})", door("Fire")},
                   "3:1: object \"Fire\": Door: a door must stand under a door group (a parent object whose doors "
                   "close together once one is entered); this one is a top-level object"},
        BrokenCase{"DoorBesideAnEnemyGroup",
                   {R"({"name": "Combat", "children": [)" + door("Fire") + R"(, {"name": "Enemies", "components": [{"type": "EnemiesParent"}, )" +
                    GroupTrigger + "]}]}"},
                   "2:33: object \"Combat/Fire\": Door: a door group closes every collider below it once a door is "
                   "entered, so it must hold only its doors; \"Combat/Enemies\" is an enemy group"},
        BrokenCase{"DoorGroupHoldingAnotherGroup",
                   {R"({"name": "Doors", "children": [)" + door("Fire") + R"(, {"name": "Inner", "children": [)" +
                    door("Turnado") + "]}]}"},
                   "2:32: object \"Doors/Fire\": Door: a door group closes every collider below it once a door is "
                   "entered, so it must hold only its doors; \"Doors/Inner/Turnado\" is a door of another group"},
        BrokenCase{"DoorWithoutCollider", {R"({"name": "Doors", "children": [)" + door("Fire", false) + "]}"},
                   "2:32: object \"Doors/Fire\": Door: a door needs a collider on its own object, or nothing can "
                   "run into it"},
        BrokenCase{"GroupWithANonEnemyMember",
                   {R"({"name": "Enemies", "components": [{"type": "EnemiesParent"}, )" + GroupTrigger +
                    R"(], "children": [)" + enemy("Enemy 1") + R"(, {"name": "Crate"}]})"},
                   "2:1: object \"Enemies\": EnemiesParent: every direct child of an enemy group must be an enemy; "
                   "\"Crate\" carries no Enemy"},
        BrokenCase{"GroupWithoutVolume",
                   {R"({"name": "Enemies", "components": [{"type": "EnemiesParent"}], "children": [)" +
                    enemy("Enemy 1") + "]}"},
                   "2:1: object \"Enemies\": EnemiesParent: an enemy group needs a collider on its own object, or "
                   "nothing can run into it"},
        BrokenCase{"WallWithoutButtons", {wall("")},
                   "2:1: object \"Wall\": Wall: a colour wall needs a floor button of each colour below it, since "
                   "it may draw any of them; none is Yellow, Blue, Red"},
        BrokenCase{"WallWithoutItsRedButton", {wall(button("Yellow") + ", " + button("Blue") + ", " + button("Blue", "Second"))},
                   "2:1: object \"Wall\": Wall: a colour wall needs a floor button of each colour below it, since "
                   "it may draw any of them; none is Red"},
        // A button under an inner wall opens that wall only.
        BrokenCase{"ButtonsOfAnInnerWallOnly",
                   {wall(R"({"name": "Inner", "components": [{"type": "Wall", "wallObject": "Wall/Panel"}], "children": [)" +
                         button("Yellow") + ", " + button("Blue") + ", " + button("Red") + "]}")},
                   "2:1: object \"Wall\": Wall: a colour wall needs a floor button of each colour below it, since "
                   "it may draw any of them; none is Yellow, Blue, Red"},
        BrokenCase{"WallPanelThatCannotKill",
                   {wall(button("Yellow") + ", " + button("Blue") + ", " + button("Red"), false)},
                   "2:1: object \"Wall\": Wall: a colour wall's panel \"Panel\" must carry a box collider, a mesh "
                   "renderer and a WallObstacle (it blocks until it opens)"},
        BrokenCase{"ButtonWithoutWall", {R"({"name": "Track", "children": [)" + button("Red") + "]}"},
                   "2:32: object \"Track/RedButton\": WallButton: a wall button must sit on or below the object of "
                   "the colour wall it opens"},
        BrokenCase{"LoaderWithoutLevels",
                   {R"({"name": "Loader", "components": [{"type": "Loader", "firstSceneIndex": 1, "levelCount": 0}]})"},
                   "2:1: object \"Loader\": Loader: levelCount must be at least 1, got 0"}),
    [](const ::testing::TestParamInfo<BrokenCase>& c) { return std::string(c.param.name); });

// A rule broken inside what a template or an include brings is located where the scene places
// it, since that is the line to change.
TEST_F(PlacementRulesTest, APieceFromATemplateOrAnIncludeIsLocatedWhereTheSceneUsesIt) {
  // The template calls its door "Door" and the scene renames it, so the expected "Fire" shows that
  // the message uses the name given at the placement.
  assets.write("templates/door.json", door("Door"));
  assets.write("templates/wall.json", wall(button("Yellow")));
  assets.write("templates/pieces.json", "{\"objects\": [\n" + door("Loose") + "\n]}");
  struct Case {
    std::string object;
    std::string expected;
  } cases[] = {
      {R"({"template": "templates/door.json", "name": "Fire"})",
       "3:1: object \"Fire\": Door: a door must stand under a door group"},
      {R"({"name": "Track", "children": [{"template": "templates/wall.json", "name": "Wall"}]})",
       "3:32: object \"Track/Wall\": Wall: a colour wall needs a floor button of each colour below it, since it "
       "may draw any of them; none is Blue, Red"},
      {R"({"include": "templates/pieces.json"})", "3:1: object \"Loose\": Door: a door must stand under"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(load({R"({"name": "First"})", c.object})) << c.object;
    // A result of 0 from rfind with start 0 means the refusal begins with this text. The door
    // sentences are cut short here because the cases above compare them whole.
    EXPECT_EQ(refusal().rfind("assets/scenes/level.json:" + c.expected, 0), 0u) << refusal();
  }
}

}  // namespace
}  // namespace sr::test
