// Components added to a template instance in the scene: they join the instance's root after
// the template's own components, read their fields and references like any other, and copies
// of the instance take them along.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class InstanceComponents : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("templates/body.json", R"({"name": "Body", "components": [{"type": "Probe", "count": 7}],
      "children": [{"name": "Hand"}]})");
  }
};

TEST_F(InstanceComponents, JoinTheRootAfterTheTemplatesOwn) {
  assets.write("scenes/a.json", R"({"objects": [
      {"name": "Camera"},
      {"template": "templates/body.json", "name": "Hero", "overrides": {"": {"Probe": {"count": 8}}},
       "components": [{"type": "Probe", "label": "added", "target": "Hero/Hand", "peer": "Hero"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
  Object* hero = find("Hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->components().size(), 2u);
  auto* own = dynamic_cast<Probe*>(hero->components()[0].get());
  auto* added = dynamic_cast<Probe*>(hero->components()[1].get());
  ASSERT_TRUE(own && added);
  EXPECT_EQ(own->count, 8);
  EXPECT_EQ(added->label, "added");
  EXPECT_EQ(added->target.get(), hero->find("Hand"));
  EXPECT_EQ(added->peer.get(), own);  // the first Probe on "Hero"
  EXPECT_EQ(journal().only("create"), (std::vector<std::string>{"Hero.create", "Hero.create"}));

  // A copy of the instance brings the added component, pointing into the copy.
  Object& copy = engine->instantiate(*hero, nullptr);
  ASSERT_EQ(copy.components().size(), 2u);
  EXPECT_EQ(dynamic_cast<Probe*>(copy.components()[1].get())->target.get(), copy.find("Hand"));
}

TEST_F(InstanceComponents, ABadAddedComponentRefusesTheScene) {
  assets.write("scenes/bad.json", R"({"objects": [{"template": "templates/body.json", "name": "Hero",
       "components": [{"type": "Probe",
                       "count": "many"}]}]})");
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  EXPECT_TRUE(engine->log().contains("assets/scenes/bad.json:3:")) << engine->log().captured().back();
  EXPECT_TRUE(engine->log().contains("object \"Hero\": Probe.count: expected integer")) << engine->log().captured().back();
  EXPECT_EQ(find("Hero"), nullptr);
}

}  // namespace
}  // namespace sr::test
