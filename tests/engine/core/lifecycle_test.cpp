// The lifecycle contracts: the order of the created, enabled and before-first-frame hooks
// across a scene load, for objects shown later, and for copies made during a frame.
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

using Lines = std::vector<std::string>;

// Hides its panel when created, as a HUD hides its failed panel.
class Hider : public Component {
 public:
  static constexpr const char* TypeName = "Hider";
  // The lower number is created earlier, so the panel is already inactive when its Probe's turn
  // comes.
  static constexpr int CreationPriority = -10;
  static void reflect(TypeBuilder<Hider>& t) { t.field("panel", &Hider::panel); }
  ObjectHandle panel;
  // The handle is followed here, so the load must have filled the field before this hook runs.
  void onCreate() override { panel->setActive(false); }
};

class Spawner : public Component {
 public:
  static constexpr const char* TypeName = "Spawner";
  static void reflect(TypeBuilder<Spawner>& t) { t.field("prefab", &Spawner::prefab); }
  ObjectHandle prefab;
  Object* spawned = nullptr;
  void update() override {
    // Update runs every frame, but only the first one makes a copy. The second frame of the test
    // therefore logs nothing from the spawner.
    if (spawned) return;
    // The two markers bracket the call, so hook lines between them show that those hooks ran
    // inside instantiate.
    journal().lines.push_back("before-copy");
    spawned = &engine().instantiate(*prefab, Vec3{1, 2, 3}, Quat::identity());
    journal().lines.push_back("after-copy");
  }
};

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, LoadCreatesByPriorityThenFileOrderAndStartsBeforeTheFirstFrame) {
  assets.write("scenes/a.json", R"({
    // The manager is last in the file but has the lower priority.
    "objects": [
      {"name": "A", "components": [{"type": "Probe"}],
       "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Probe"}]},
      {"name": "Manager", "components": [{"type": "EarlyProbe"}]}
    ]})");
  writeBuildList({"scenes/a.json"});
  ASSERT_TRUE(engine->scenes().load(0));

  // Manager comes first by priority, then file order with a child right after its parent. Each
  // object is enabled before the next is created, and Hidden leaves no line at all.
  EXPECT_EQ(journal().lines, (Lines{"Manager.early-create", "A.create", "A.enable", "A1.create", "A1.enable",
                                    "B.create", "B.enable"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal().only("start"), (Lines{"A.start", "A1.start", "B.start"}));
  EXPECT_EQ(journal().only("update"), (Lines{"A.update", "A1.update", "B.update"}));
  // Every start comes before the first update.
  EXPECT_EQ(journal().lines.front(), "A.start");
  // The three starts fill places 0 to 2, so the first update stands at 3.
  EXPECT_EQ(journal().lines[3], "A.update");

  // The hidden object's component is created when first shown, started before its next
  // frame, and enabled again at every showing.
  journal().clear();
  find("Hidden")->setActive(true);
  // Checked before any frame runs: both hooks happen within setActive.
  EXPECT_EQ(journal().lines, (Lines{"Hidden.create", "Hidden.enable"}));
  find("Hidden")->setActive(false);
  find("Hidden")->setActive(true);
  // The journal still holds the first showing, so show, hide, show adds up to one create, two
  // enables and one disable.
  EXPECT_EQ(journal().only("create").size(), 1u);
  EXPECT_EQ(journal().only("enable").size(), 2u);
  EXPECT_EQ(journal().only("disable").size(), 1u);
  journal().clear();
  frames(1);
  // A, A1 and B started in the earlier frame and don't start again, and two showings still give
  // Hidden a single start.
  EXPECT_EQ(journal().only("start"), Lines{"Hidden.start"});
}

TEST_F(Lifecycle, ObjectHiddenDuringCreationIsCreatedOnlyWhenShown) {
  engine->registry().add<Hider>();
  assets.write("scenes/a.json", R"({"objects": [
      {"name": "Hud", "components": [{"type": "Hider", "panel": "Panel"}]},
      {"name": "Panel", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
  frames(2);
  // Panel is active in the file, so only the Hider's call keeps its Probe from being created.
  // Hider itself logs nothing.
  EXPECT_TRUE(journal().lines.empty());
  find("Panel")->setActive(true);
  frames(1);
  EXPECT_EQ(journal().only("start"), Lines{"Panel.start"});
}

TEST_F(Lifecycle, CopyMadeDuringAFrameIsCreatedInTheCallAndStartsNextFrame) {
  engine->registry().add<Spawner>();
  assets.write("templates/thing.json", R"({"name": "Thing", "components": [{"type": "Probe"}]})");
  assets.write("scenes/a.json", R"({"objects": [
      {"name": "S", "components": [{"type": "Spawner", "prefab": {"template": "templates/thing.json"}}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
  frames(1);
  // The whole journal is compared, so this also shows that the copy neither started nor updated in
  // the frame that made it.
  EXPECT_EQ(journal().lines, (Lines{"before-copy", "Thing.create", "Thing.enable", "after-copy"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal().lines, (Lines{"Thing.start", "Thing.update", "Thing.afterUpdate"}));
  // The position is the one passed to instantiate, as the template file gives none.
  EXPECT_EQ(find("Thing")->position(), (Vec3{1, 2, 3}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
  assets.write("scenes/a.json", R"({"objects": [
      {"name": "P", "components": [{"type": "Probe", "enabled": false}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
  frames(2);
  // Its object is active, so the component is created, but two frames bring no enable, start or
  // update.
  EXPECT_EQ(journal().lines, Lines{"P.create"});
  journal().clear();
  probe("P")->setEnabled(true);
  frames(1);
  // There is no second create: enabling picks up where the load left off.
  EXPECT_EQ(journal().lines, (Lines{"P.enable", "P.start", "P.update", "P.afterUpdate"}));
}

}  // namespace
}  // namespace sr::test
