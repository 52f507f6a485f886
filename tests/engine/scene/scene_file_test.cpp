// Scene files: what a good file builds, and how each kind of bad file is refused with one
// message naming the file, line and column, object and field, leaving the current scene.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

// Every test starts with good.json loaded as the active scene. The build list fixes the indices
// the tests use: 0 is the good scene, and 1 is bad.json, which SetUp lists but does not write, so
// a test that loads index 1 has to write the file first.
class SceneFile : public EngineTest {
 protected:
  void SetUp() override {
    // The block comment inside the JSON is part of the test: the loader has to accept it. The
    // references are written as paths from the scene's roots, so Panel can name itself as
    // "Hud/Panel".
    assets.write("scenes/good.json", R"({
      /* The scene every refusal must leave standing. */
      "objects": [
        {"name": "Camera", "position": [0, 5, -10], "rotation": [20, 0, 0]},
        {"name": "Hud", "tag": "UI", "layer": 5, "children": [
          {"name": "Panel", "active": false, "components": [
            {"type": "Probe", "number": 2.5, "count": 3, "flag": true, "label": "Start",
             "offset": [1, 2, 3], "tint": "#ff8000", "target": "Camera", "peer": "Hud/Panel"}]}]}
      ]})");
    // Templates the refusal cases use.
    assets.write("templates/loop_a.json", R"({"name": "A", "children": [{"template": "templates/loop_b.json"}]})");
    // Closes the ring loop_a -> loop_b -> loop_a, so the fault only shows once the loader is back
    // at a file it is still expanding.
    assets.write("templates/loop_b.json", R"({"name": "B", "children": [{"template": "templates/loop_a.json"}]})");
    assets.write("templates/broken.json", "{\"name\": \"Broken\", \"components\": [{\"type\": \"Probe\",\n \"count\": 1.5}]}");
    writeBuildList({"scenes/good.json", "scenes/bad.json"});
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the good
    // scene.
    ASSERT_TRUE(engine->scenes().load(0));
    frames(1);
  }
};

TEST_F(SceneFile, BuildsObjectsTransformsAndFields) {
  Object* camera = find("Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->position(), (Vec3{0, 5, -10}));
  EXPECT_NEAR(camera->eulerAngles().x, 20, 1e-3f);
  Object* hud = find("Hud");
  EXPECT_EQ(hud->tag(), "UI");
  EXPECT_EQ(hud->layer(), 5);
  Object* panel = find("Hud/Panel");
  EXPECT_FALSE(panel->activeSelf());
  Probe* p = panel->get<Probe>();
  EXPECT_EQ(p->number, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "Start");
  EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
  // "#ff8000" has 0x80 = 128 as its green byte, and colour channels run from 0 to 1, so 128/255,
  // about 0.502, is expected.
  EXPECT_NEAR(p->tint.g, 128.0f / 255.0f, 1e-6f);
  // The same kind of path string resolves by the field's type: target yields the object itself,
  // while peer yields the Probe on the object named. Panel names itself there, so peer comes back
  // as p.
  EXPECT_EQ(p->target.get(), camera);
  EXPECT_EQ(p->peer.get(), p);
  EXPECT_EQ(engine->scenes().activeIndex(), 0);
}

// One row of the refusal table. The text becomes the whole of bad.json, and the name becomes part
// of the gtest name, so it must be unique and hold only letters, digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
  std::vector<const char*> fragments;  // each must appear in the one refusal line
};

// Adds the parameter to the fixture above, so each case runs against a freshly loaded good scene.
class SceneFileRefusal : public SceneFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileRefusal, NamesTheFaultAndKeepsTheCurrentScene) {
  const BadCase& c = GetParam();
  assets.write("scenes/bad.json", c.text);
  // A handle rather than a pointer, because it can still be asked whether the object lives after a
  // load that might have destroyed it.
  ObjectHandle camera = find("Camera")->handle();
  // Drops what loading the good scene may have logged, so that the count below covers the refused
  // load alone.
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().load(1));
  // The checks come after a frame, so a second message or a change of scene arriving only in that
  // frame fails the test as well.
  frames(1);
  // Must be an ASSERT: the next line reads element 0.
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_TRUE(camera.alive());
  EXPECT_EQ(engine->scenes().activeIndex(), 0);
  // The two roots are Camera and Hud.
  EXPECT_EQ(world().roots().size(), 2u);  // nothing half-loaded beside it
}

// Positions count from 1 and, for a bad field, point at its value rather than its key. In
// UnknownField the third line is three spaces, "speed" in columns 4 to 10, a colon and a space, so
// the 3 stands at 3:13. A missing name points at the object's opening brace, as in UnnamedChild at
// 2:2. Changing the spacing in a text therefore means recounting its fragment. The two BeyondFloat
// cases use numbers that fit a double but exceed the largest float, about 3.4e38.
const BadCase badCases[] = {
    {"Syntax", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", {"assets/scenes/bad.json:2:"}},
    {"UnknownType", "{\"objects\": [\n {\"name\": \"A\", \"components\": [\n  {\"type\": \"Nope\"}]}]}",
     {"assets/scenes/bad.json:3:12", "object \"A\"", "unknown component type \"Nope\""}},
    {"UnknownField",
     "{\"objects\": [{\"name\": \"A\", \"children\": [\n {\"name\": \"B\", \"components\": [{\"type\": \"Probe\",\n   \"speed\": 3}]}]}]}",
     {"assets/scenes/bad.json:3:13", "object \"A/B\"", "Probe", "unknown field \"speed\""}},
    {"WrongType", "{\"objects\": [{\"name\": \"Gate\", \"components\": [{\"type\": \"Probe\",\n \"number\": \"fast\"}]}]}",
     {"assets/scenes/bad.json:2:12", "object \"Gate\"", "Probe.number", "expected number, got \"fast\""}},
    {"NumberBeyondFloat", "{\"objects\": [{\"name\": \"Gate\", \"components\": [{\"type\": \"Probe\",\n \"number\": 1e300}]}]}",
     {"assets/scenes/bad.json:2:12", "object \"Gate\"", "Probe.number", "number 1e+300 out of range"}},
    {"PositionBeyondFloat", "{\"objects\": [{\"name\": \"Gate\",\n \"position\": [0, -1e39, 0]}]}",
     {"assets/scenes/bad.json:2:14", "object \"Gate\"", "position", "expected [x, y, z]"}},
    {"WrongTransform", "{\"objects\": [{\"name\": \"Gate\",\n \"position\": [1, 2]}]}",
     {"assets/scenes/bad.json:2:14", "object \"Gate\"", "position", "expected [x, y, z]"}},
    {"MissingReference", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\",\n \"target\": \"Nobody/Here\"}]}]}",
     {"assets/scenes/bad.json:2:12", "object \"A\"", "Probe.target", "no object \"Nobody/Here\""}},
    {"ReferenceWithoutComponent", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\",\n \"peer\": \"B\"}]}, {\"name\": \"B\"}]}",
     {"assets/scenes/bad.json:2:10", "Probe.peer", "has no Probe"}},
    {"UnknownKey", "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}", {"bad.json:1:", "unknown key \"colour\""}},
    {"MisspeltKey", "{\"objects\": [{\"name\": \"A\", \"postion\": [0, 0, 0]}]}",
     {"bad.json:1:", "unknown key \"postion\"; did you mean \"position\"?"}},
    {"MisspeltType", "{\"objects\": [\n {\"name\": \"A\", \"components\": [\n  {\"type\": \"Prboe\"}]}]}",
     {"assets/scenes/bad.json:3:12", "object \"A\"", "unknown component type \"Prboe\"; did you mean \"Probe\"?"}},
    {"MisspeltField", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\",\n \"nubmer\": 3}]}]}",
     {"assets/scenes/bad.json:2:12", "object \"A\"", "Probe: unknown field \"nubmer\"; did you mean \"number\"?"}},
    {"NoName", "{\"objects\": [{\"tag\": \"x\"}]}", {"bad.json:1:", "no \"name\""}},
    {"UnnamedChild", "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"children\": [\n {\"tag\": \"x\"}]}]}]}",
     {"bad.json:2:2", "object \"A/B/?\"", "no \"name\""}},
    {"FieldDeepInTheTree",
     "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"children\": [{\"name\": \"C\",\n"
     "  \"components\": [{\"type\": \"Probe\", \"count\": 1}, {\"type\": \"Probe\", \"number\": true}]}]}]}]}",
     {"bad.json:2:77", "object \"A/B/C\": Probe.number: expected number, got true"}},
    {"MissingTemplate", "{\"objects\": [{\"template\": \"templates/none.json\"}]}",
     {"assets/scenes/bad.json:1:", "assets/templates/none.json"}},
    {"SelfContainingTemplate", "{\"objects\": [{\"template\": \"templates/loop_a.json\"}]}",
     {"assets/scenes/bad.json:1:", "contains itself", "templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json"}},
    {"FaultInsideTemplate", "{\"objects\": [{\"template\": \"templates/broken.json\"}]}",
     {"assets/templates/broken.json:2:", "object \"Broken\"", "Probe.count", "expected integer"}},
    {"NotASceneFile", "[1, 2]", {"bad.json:1:1", "expected {\"objects\""}},
};

// gtest finds this by argument-dependent lookup, so it must stay in BadCase's namespace; without
// it, failures would print the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
// The lambda replaces gtest's numeric suffix with the row's name, giving test names that end in
// /Syntax or /NoName.
INSTANTIATE_TEST_SUITE_P(Cases, SceneFileRefusal, ::testing::ValuesIn(badCases),
                         [](const ::testing::TestParamInfo<BadCase>& c) { return std::string(c.param.name); });

// No frame runs between the reload and the checks, so the old objects must be gone and the new
// ones findable by the time reload returns. The list holds indices 0 and 1, so 7 is past its end,
// and refusing it leaves scene 0 active.
TEST_F(SceneFile, ReloadBuildsAFreshCopyAndUnknownIndicesAreRefused) {
  ObjectHandle before = find("Camera")->handle();
  EXPECT_TRUE(engine->scenes().reload());
  EXPECT_FALSE(before.alive());
  EXPECT_NE(find("Camera"), nullptr);
  EXPECT_FALSE(engine->scenes().load(7));
  EXPECT_TRUE(engine->log().contains("no scene 7 in the build list"));
  EXPECT_EQ(engine->scenes().activeIndex(), 0);
}

}  // namespace
}  // namespace sr::test
