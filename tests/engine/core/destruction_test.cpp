// Destruction at the end of the frame, after a delay, and what handles read afterwards.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

using Lines = std::vector<std::string>;

// Destroys every child of its object by index, in one loop, as groups of enemies do.
class ChildClearer : public Component {
 public:
  static constexpr const char* TypeName = "ChildClearer";
  std::vector<int> countsSeen;
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    for (int i = 0; i < object().childCount(); ++i) {
      countsSeen.push_back(object().childCount());
      world().destroy(*object().child(i));
    }
  }
  World& world() { return object().world(); }
};

class Destruction : public EngineTest {
 protected:
  void SetUp() override {
    engine->registry().add<ChildClearer>();
    assets.write("scenes/a.json", R"({"objects": [
        {"name": "Group", "components": [{"type": "ChildClearer"}], "children": [
          {"name": "E1", "components": [{"type": "Probe"}], "children": [{"name": "E1a", "components": [{"type": "Probe"}]}]},
          {"name": "E2", "components": [{"type": "Probe"}]},
          {"name": "E3", "components": [{"type": "Probe"}]}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
    frames(1);
    journal().clear();
  }
};

TEST_F(Destruction, TakesEffectAtTheEndOfTheFrameWithChildCountsStable) {
  Object* group = find("Group");
  ObjectHandle e1 = group->child(0)->handle();
  ObjectHandle e1a = group->child(0)->child(0)->handle();
  group->get<ChildClearer>()->armed = true;
  frames(1);
  EXPECT_EQ(group->get<ChildClearer>()->countsSeen, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(group->childCount(), 0);
  EXPECT_FALSE(e1.alive());
  EXPECT_FALSE(e1a.alive());
  // The doomed objects still updated in their last frame, then were disabled and destroyed,
  // children before parents.
  EXPECT_EQ(journal().only("update").size(), 4u);
  EXPECT_EQ(journal().only("destroy"), (Lines{"E1a.destroy", "E1.destroy", "E2.destroy", "E3.destroy"}));
  EXPECT_EQ(journal().only("disable").size(), 4u);
}

TEST_F(Destruction, StillReadableUntilTheEndOfTheFrame) {
  Object* e2 = find("Group/E2");
  ObjectHandle h = e2->handle();
  world().destroy(*e2);
  EXPECT_TRUE(h.alive());
  EXPECT_TRUE(e2->destroyPending());
  world().destroy(*e2);  // twice is once
  frames(1);
  EXPECT_FALSE(h.alive());
  EXPECT_EQ(journal().only("destroy"), Lines{"E2.destroy"});
}

TEST_F(Destruction, AfterADelayInGameTime) {
  ObjectHandle h = find("Group/E3")->handle();
  world().destroy(*h, 0.5f);
  frames(29);  // 29/60 s
  EXPECT_TRUE(h.alive());
  frames(1);  // 30/60 s: due, and gone at the end of this frame
  EXPECT_FALSE(h.alive());
}

TEST_F(Destruction, SlotReuseDoesNotReviveOldHandles) {
  ObjectHandle old = find("Group/E2")->handle();
  ComponentHandle<Probe> oldProbe(find("Group/E2")->get<Probe>());
  world().destroy(*old);
  frames(1);
  Object& fresh = world().create("Fresh");  // takes the freed slot
  EXPECT_EQ(fresh.id().index, old.id().index);
  EXPECT_FALSE(old.alive());
  EXPECT_FALSE(oldProbe.alive());
  EXPECT_EQ(oldProbe.get(), nullptr);
}

TEST_F(Destruction, SceneLoadEmptiesHandlesOfTheOldScene) {
  ObjectHandle group = find("Group")->handle();
  ComponentHandle<Probe> p(find("Group/E1")->get<Probe>());
  ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
  EXPECT_FALSE(group.alive());
  EXPECT_FALSE(p.alive());
  EXPECT_NE(find("Group"), nullptr);  // the new scene's own
}

}  // namespace
}  // namespace sr::test
