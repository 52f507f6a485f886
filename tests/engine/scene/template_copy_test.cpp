// Template copies: deep copies whose references inside the copied tree point into the copy,
// placed at a position, or under a parent keeping local values or world placement.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class TemplateCopy : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("templates/enemy.json", R"({
      "name": "Enemy", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 2,
      "components": [{"type": "Probe", "target": "Enemy/Body/Head", "peer": "Enemy/Body",
                      "targets": ["Enemy/Body", "Enemy"], "label": "boss", "number": 3.5}],
      "children": [{"name": "Body", "position": [0, 0, 1], "components": [{"type": "Probe", "count": 7}],
                    "children": [{"name": "Head", "tag": "Enemy", "layer": 5}]}]})");
    assets.write("scenes/a.json", R"({"objects": [
        {"name": "Outside", "components": [{"type": "Probe"}]},
        {"name": "Holder", "position": [10, 0, 0], "components": [{"type": "Probe", "prefab": {"template": "templates/enemy.json"}}]},
        {"template": "templates/enemy.json", "name": "Placed", "position": [0, 0, 50],
         "overrides": {"": {"Probe": {"target": "Outside", "count": 9}}, "Body": {"Probe": {"label": "x"}}}}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
    prefab = probe("Holder")->prefab.get();
    ASSERT_NE(prefab, nullptr);
  }
  Object* prefab = nullptr;
};

TEST_F(TemplateCopy, InternalReferencesPointIntoTheCopy) {
  Object& a = engine->instantiate(*prefab, Vec3{5, 0, 0}, Quat::identity());
  Object& b = engine->instantiate(*prefab, Vec3{-5, 0, 0}, Quat::identity());
  for (Object* copy : {&a, &b}) {
    Probe* p = copy->get<Probe>();
    EXPECT_EQ(p->target.get(), copy->find("Body/Head"));
    EXPECT_EQ(p->peer.get(), copy->find("Body")->get<Probe>());
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].get(), copy->find("Body"));
    EXPECT_EQ(p->targets[1].get(), copy);
    EXPECT_EQ(p->label, "boss");
    EXPECT_EQ(p->number, 3.5f);
    EXPECT_EQ(copy->find("Body")->get<Probe>()->count, 7);
    EXPECT_EQ(copy->find("Body/Head")->tag(), "Enemy");
    EXPECT_EQ(copy->find("Body/Head")->layer(), 5);
  }
  EXPECT_NE(a.find("Body"), b.find("Body"));
  EXPECT_EQ(a.position(), (Vec3{5, 0, 0}));
  // The prototype itself never runs and is not part of the scene.
  EXPECT_FALSE(prefab->activeInHierarchy());
  // Created: the scene's four probes (Outside, Holder, Placed, Placed/Body) and two per copy.
  EXPECT_EQ(journal().only("create").size(), 4u + 2u + 2u);
}

TEST_F(TemplateCopy, ReferencesOutsideTheTreeStayAndOverridesApply) {
  Probe* placed = probe("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->target.get(), find("Outside"));
  EXPECT_EQ(placed->count, 9);
  EXPECT_EQ(probe("Placed/Body")->label, "x");
  EXPECT_EQ(placed->peer.get(), probe("Placed/Body"));  // still remapped into the instance
  // A copy of the placed instance keeps pointing at the same outside object.
  Object& copy = engine->instantiate(*find("Placed"), nullptr);
  EXPECT_EQ(copy.get<Probe>()->target.get(), find("Outside"));
  EXPECT_EQ(copy.get<Probe>()->peer.get(), copy.find("Body")->get<Probe>());
}

TEST_F(TemplateCopy, PlacementUnderAParent) {
  Object* holder = find("Holder");
  Object& local = engine->instantiate(*prefab, holder, false);
  EXPECT_EQ(local.parent(), holder);
  EXPECT_EQ(local.localPosition(), (Vec3{0, 1, 0}));
  EXPECT_NEAR(local.position().x, 10, 1e-4f);

  Object& world = engine->instantiate(*prefab, holder, true);
  EXPECT_NEAR(world.position().x, 0, 1e-4f);
  EXPECT_NEAR(world.position().y, 1, 1e-4f);
  EXPECT_NEAR(world.localPosition().x, -10, 1e-4f);
  EXPECT_NEAR(world.eulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(world.lossyScale().x, 2, 1e-5f);
  // The child sits 1 m along the rotated, scaled parent's z: 2 m along world x.
  EXPECT_NEAR(world.find("Body")->position().x, 2, 1e-4f);
}

}  // namespace
}  // namespace sr::test
