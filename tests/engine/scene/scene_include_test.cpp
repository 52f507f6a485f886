// Included object groups: a scene's {"include": file} places copies of every top-level object
// of that file among its own, with overrides by paths from them; the group's references
// between its objects point into the copies, and the scene's references reach them.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class SceneInclude : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("templates/body.json", R"({"name": "Body", "children": [{"name": "Hand", "components": [{"type": "Probe"}]}]})");
    // The rig refers across its roots (Boss -> Runner/Hero/Hand), into its own template
    // instance (Hero's added component) and to itself.
    assets.write("groups/rig.json", R"({"objects": [
      {"name": "Boss", "components": [{"type": "Probe", "target": "Runner/Hero/Hand", "peer": "Runner/Hero/Hand",
                                       "targets": ["Boss", "Runner"], "label": "rig", "count": 1}]},
      {"name": "Runner", "position": [0, 0, 5], "children": [
        {"template": "templates/body.json", "name": "Hero", "position": [1, 0, 0],
         "overrides": {"Hand": {"Probe": {"target": "Boss"}}},
         "components": [{"type": "Probe", "target": "Runner/Hero/Hand"}]}]}]})");
    assets.write("scenes/level.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Probe", "target": "Runner/Hero"}]},
      {"include": "groups/rig.json", "overrides": {
        "Boss": {"Probe": {"count": 2}},
        "Runner/Hero/Hand": {"Probe": {"label": "overridden", "target": "Last"}}}},
      {"name": "Last", "components": [{"type": "Probe", "peer": "Boss"}]}]})");
    writeBuildList({"scenes/level.json"});
  }
};

TEST_F(SceneInclude, PlacesTheGroupsObjectsWithTheirReferencesInTheCopies) {
  ASSERT_TRUE(engine->scenes().load(0)) << engine->log().captured().back();
  // In file order, the group's roots where the include stands.
  std::vector<std::string> roots;
  for (Object* r : world().roots()) roots.push_back(r->path());
  EXPECT_EQ(roots, (std::vector<std::string>{"First", "Boss", "Runner", "Last"}));
  EXPECT_EQ(find("Runner/Hero/Hand")->position(), (Vec3{1, 0, 5}));

  Object* hand = find("Runner/Hero/Hand");
  Probe* boss = probe("Boss");
  ASSERT_TRUE(hand && boss);
  EXPECT_EQ(boss->target.get(), hand);  // across the group's roots, into the copy
  EXPECT_EQ(boss->peer.get(), hand->get<Probe>());
  ASSERT_EQ(boss->targets.size(), 2u);
  EXPECT_EQ(boss->targets[0].get(), find("Boss"));
  EXPECT_EQ(boss->targets[1].get(), find("Runner"));
  EXPECT_EQ(boss->label, "rig");
  EXPECT_EQ(boss->count, 2);                                            // overridden
  EXPECT_EQ(find("Runner/Hero")->get<Probe>()->target.get(), hand);    // added inside the group
  EXPECT_EQ(hand->get<Probe>()->label, "overridden");                   // a nested object's field
  EXPECT_EQ(hand->get<Probe>()->target.get(), find("Last"));           // an override pointing into the scene
  EXPECT_EQ(probe("First")->target.get(), find("Runner/Hero"));        // the scene into the group
  EXPECT_EQ(probe("Last")->peer.get(), boss);

  // A reload builds fresh copies of the same group.
  ObjectHandle before = find("Boss")->handle();
  ASSERT_TRUE(engine->scenes().reload());
  frames(1);
  EXPECT_FALSE(before.alive());
  EXPECT_EQ(probe("Boss")->target.get(), find("Runner/Hero/Hand"));
  EXPECT_EQ(probe("Boss")->count, 2);
}

struct BadInclude {
  const char* name;
  const char* scene;
  std::vector<const char*> fragments;  // each must appear in the refusal line
};

class SceneIncludeRefusal : public SceneInclude, public ::testing::WithParamInterface<BadInclude> {};

TEST_P(SceneIncludeRefusal, NamesTheFault) {
  const BadInclude& c = GetParam();
  assets.write("groups/loop.json", R"({"objects": [{"include": "groups/loop.json"}]})");
  assets.write("groups/broken.json", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\",\n \"count\": \"x\"}]}]}");
  assets.write("groups/single.json", R"({"name": "Single"})");
  assets.write("scenes/bad.json", c.scene);
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_TRUE(world().roots().empty());
}

const BadInclude badIncludes[] = {
    {"AsAChild", R"({"objects": [{"name": "A", "children": [{"include": "groups/rig.json"}]}]})",
     {"bad.json:1:", "object \"A/?\"", "cannot be a child"}},
    {"UnknownKey", R"({"objects": [{"include": "groups/rig.json", "name": "Rig"}]})",
     {"bad.json:1:", "unknown key \"name\" (expected one of include, overrides)"}},
    {"NoSuchOverrideObject", R"({"objects": [{"include": "groups/rig.json", "overrides": {"Runner/Nobody": {}}}]})",
     {"bad.json:1:", "overrides", "the included file has no object \"Runner/Nobody\""}},
    {"MissingFile", R"({"objects": [{"include": "groups/none.json"}]})", {"bad.json:1:", "groups/none.json"}},
    {"NotAGroup", R"({"objects": [{"include": "groups/single.json"}]})",
     {"bad.json:1:", "groups/single.json:1:1", "expected {\"objects\""}},
    {"FaultInsideTheGroup", R"({"objects": [{"include": "groups/broken.json"}]})",
     {"bad.json:1:", "groups/broken.json:2:", "object \"A\"", "Probe.count", "expected integer"}},
    {"IncludesItself", R"({"objects": [{"include": "groups/loop.json"}]})",
     {"contains itself", "groups/loop.json -> groups/loop.json"}},
};
void PrintTo(const BadInclude& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, SceneIncludeRefusal, ::testing::ValuesIn(badIncludes),
                         [](const ::testing::TestParamInfo<BadInclude>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
