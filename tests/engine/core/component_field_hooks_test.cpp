// Serializer hooks of components: a component that keeps a map it cannot store mirrors it
// into two stored lists before its fields are written or copied out, and rebuilds the map
// after they are read back (from a scene, or into a template copy). The read hook runs once
// every field and reference of the file is in place, so it may follow a reference.
#include "engine/core/type_registry.h"
#include "tests/support/engine_fixture.h"

#include <nlohmann/json.hpp>

#include <map>

namespace sr::test {
namespace {

class Inventory : public Component {
 public:
  static constexpr const char* TypeName = "Inventory";
  static void reflect(TypeBuilder<Inventory>& t) {
    t.field("keys", &Inventory::keys).field("values", &Inventory::values).field("owner", &Inventory::owner);
  }

  std::vector<std::string> keys;  // stored
  std::vector<int> values;        // stored
  ObjectHandle owner;             // stored
  std::map<std::string, int> counts;  // live, rebuilt from the lists
  std::string ownerSeenByHook;
  std::vector<std::string> hookCalls;

  void onBeforeFieldsWritten() override {
    hookCalls.push_back("beforeWritten");
    keys.clear();
    values.clear();
    for (const auto& [k, v] : counts) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  void onAfterFieldsRead() override {
    hookCalls.push_back("afterRead");
    counts.clear();
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) counts[keys[i]] = values[i];
    ownerSeenByHook = owner ? owner.get()->name() : "";
  }
};

class ComponentFieldHooks : public EngineTest {
 protected:
  void SetUp() override {
    engine->registry().add<Inventory>();
    // "owner" names an object later in the file: the hook must still see it resolved.
    assets.write("scenes/a.json", R"({"objects": [
        {"name": "Bag", "components": [{"type": "Inventory", "keys": ["gem", "key"], "values": [3, 1], "owner": "Hero"}]},
        {"name": "Hero"}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
    bag = probe<Inventory>("Bag");
    ASSERT_NE(bag, nullptr);
  }
  Inventory* bag = nullptr;
};

TEST_F(ComponentFieldHooks, SceneReadRunsTheReadHookOnceAfterReferencesResolve) {
  EXPECT_EQ(bag->counts, (std::map<std::string, int>{{"gem", 3}, {"key", 1}}));
  EXPECT_EQ(bag->ownerSeenByHook, "Hero");
  EXPECT_EQ(bag->hookCalls, (std::vector<std::string>{"afterRead"}));
}

TEST_F(ComponentFieldHooks, CopyMirrorsTheOriginalThenRebuildsTheCopy) {
  bag->counts["gem"] = 40;  // changed by play: the stored lists are stale until mirrored
  bag->hookCalls.clear();
  Object& copy = engine->instantiate(bag->object(), nullptr);
  Inventory* copied = copy.get<Inventory>();
  EXPECT_EQ(copied->counts, (std::map<std::string, int>{{"gem", 40}, {"key", 1}}));
  EXPECT_EQ(copied->owner.get(), find("Hero"));  // outside the copied tree: unchanged
  EXPECT_EQ(bag->hookCalls, (std::vector<std::string>{"beforeWritten"}));
  EXPECT_EQ(copied->hookCalls, (std::vector<std::string>{"afterRead"}));
}

TEST_F(ComponentFieldHooks, WritingTheFieldsMirrorsFirst) {
  bag->counts = {{"coin", 5}};
  nlohmann::json written = writeFields(*bag);
  EXPECT_EQ(written["keys"], nlohmann::json::parse(R"(["coin"])"));
  EXPECT_EQ(written["values"], nlohmann::json::parse("[5]"));
  EXPECT_TRUE(written.contains("owner"));
  EXPECT_EQ(bag->hookCalls.back(), "beforeWritten");
}

}  // namespace
}  // namespace sr::test
