// The class-wide instance helper: per-level managers and survivors across scene loads.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class LevelManager : public Component {
 public:
  static constexpr const char* TypeName = "LevelManager";
  // Registration runs inside the scene load. Manager stands before Manager2 in the file, so it
  // takes the vacant place and Manager2 gets false, which the flag keeps for the test.
  void onCreate() override { registered = engine().instances().registerIfVacant(*this); }
  bool registered = false;
};

class Survivor : public Component {
 public:
  static constexpr const char* TypeName = "Survivor";
  void onCreate() override { kept = engine().instances().claimSurvivor(*this); }
  bool kept = false;
};

class Instances : public EngineTest {
 protected:
  void SetUp() override {
    // The scene files name components by type string, so both classes are registered before any
    // test loads a scene.
    engine->registry().add<LevelManager>();
    engine->registry().add<Survivor>();
    assets.write("scenes/boot.json", R"({"objects": [
        {"name": "Loader", "components": [{"type": "Survivor"}], "children": [{"name": "Part"}]}]})");
    assets.write("scenes/level.json", R"({"objects": [
        {"name": "Loader", "components": [{"type": "Survivor"}]},
        {"name": "Manager", "components": [{"type": "LevelManager"}]},
        {"name": "Manager2", "components": [{"type": "LevelManager"}]}]})");
    // The position in this list is the index given to load(): 0 is the boot scene, 1 the level.
    writeBuildList({"scenes/boot.json", "scenes/level.json"});
  }
};

TEST_F(Instances, SurvivorKeepsItsObjectAndRemovesLaterCopies) {
  ASSERT_TRUE(engine->scenes().load(0));
  Survivor* first = engine->instances().get<Survivor>();
  ASSERT_NE(first, nullptr);
  // The handle can tell whether the first survivor still lives, which comparing raw pointers alone
  // would not prove.
  ComponentHandle<Survivor> firstHandle(first);

  ASSERT_TRUE(engine->scenes().load(1));
  frames(1);  // the copy destroyed its own object at the end of the frame
  EXPECT_TRUE(firstHandle.alive());
  EXPECT_EQ(engine->instances().get<Survivor>(), first);
  int loaders = 0;
  // Each match adds 1. Boot's Loader is carried over and the level brings its own, so a count of 1
  // means the copy is gone.
  for (Object* root : world().roots()) loaders += root->name() == "Loader";
  EXPECT_EQ(loaders, 1);
  EXPECT_NE(first->object().find("Part"), nullptr);  // its whole object came along

  // Loading the level again brings another copy, and the first survivor must win over that one
  // too.
  ASSERT_TRUE(engine->scenes().load(1));
  frames(1);
  EXPECT_EQ(engine->instances().get<Survivor>(), first);
}

TEST_F(Instances, LevelManagerRegistersOnlyWhenVacantAndLeavesTheSecondCopy) {
  ASSERT_TRUE(engine->scenes().load(1));
  frames(1);
  EXPECT_TRUE(probe<LevelManager>("Manager")->registered);
  EXPECT_FALSE(probe<LevelManager>("Manager2")->registered);
  EXPECT_NE(find("Manager2"), nullptr);  // not removed
  LevelManager* first = probe<LevelManager>("Manager");
  EXPECT_EQ(engine->instances().get<LevelManager>(), first);

  // The reloaded scene's manager finds the old one destroyed with its scene and registers.
  ASSERT_TRUE(engine->scenes().reload());
  // No frame runs after the reload, so the new manager must have registered during the load
  // itself.
  EXPECT_TRUE(probe<LevelManager>("Manager")->registered);
  EXPECT_EQ(engine->instances().get<LevelManager>(), probe<LevelManager>("Manager"));
}

}  // namespace
}  // namespace sr::test
