// Serializer hooks of plain structs: a map that cannot be stored as it is mirrors itself into
// two lists before its fields are written or copied out, and rebuilds itself from them after
// they are read or copied in. Shown through a scene file, a template copy and a write, and
// a refused value whose message points at the file, the object and the field.
#include "engine/core/struct_codec.h"
#include "engine/render/render_field_codecs.h"
#include "tests/support/engine_fixture.h"

#include <map>

namespace sr::test {
namespace {

struct HookCounts {
  int beforeWritten = 0;
  int afterRead = 0;
};
HookCounts& hookCounts() {
  static HookCounts counts;
  return counts;
}

// The shape of a serializable dictionary: the live map, and the two lists that are stored.
struct MirroredMap {
  std::map<std::string, int> pairs;
  std::vector<std::string> keys;
  std::vector<int> values;

  static void reflect(StructBuilder<MirroredMap>& s) { s.field("keys", &MirroredMap::keys).field("values", &MirroredMap::values); }

  void onBeforeFieldsWritten() {
    ++hookCounts().beforeWritten;
    keys.clear();
    values.clear();
    for (const auto& [k, v] : pairs) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  void onAfterFieldsRead(FieldCheck& check) {
    ++hookCounts().afterRead;
    pairs.clear();
    if (keys.size() != values.size()) {
      check.refuse("there are " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                   " values after reading");
      return;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (!pairs.emplace(keys[i], values[i]).second) {
        check.refuseField("keys", "key \"" + keys[i] + "\" appears twice");
        return;
      }
  }
};

// A struct without hooks nested in one with a hook that cannot fail.
struct Range {
  float low = 0, high = 1;
  static void reflect(StructBuilder<Range>& s) { s.required("low", &Range::low).required("high", &Range::high); }
};
struct Limits {
  Range range;
  float span = 0;  // derived, not stored
  static void reflect(StructBuilder<Limits>& s) { s.field("range", &Limits::range); }
  void onAfterFieldsRead() { span = range.high - range.low; }
};

// A struct whose field names a shared engine asset: its codec needs the engine of the load.
struct Look {
  MeshRef mesh;
  static void reflect(StructBuilder<Look>& s) { s.field("mesh", &Look::mesh); }
};

class MapHolder : public Component {
 public:
  static constexpr const char* TypeName = "MapHolder";
  static void reflect(TypeBuilder<MapHolder>& t) {
    t.field("table", &MapHolder::table)
        .field("limits", &MapHolder::limits)
        .field("tables", &MapHolder::tables)
        .field("look", &MapHolder::look);
  }
  MirroredMap table;
  Limits limits;
  std::vector<MirroredMap> tables;
  Look look;
};

class StructHooks : public EngineTest {
 protected:
  void SetUp() override {
    hookCounts() = {};
    engine->registry().add<MapHolder>();
    assets.write("templates/holder.json", R"({"name": "Holder", "components": [
        {"type": "MapHolder", "table": {"keys": ["gem"], "values": [1]}}]})");
  }
  bool load(const std::string& text) {
    assets.write("scenes/a.json", text);
    return engine->scenes().loadFile("scenes/a.json");
  }
};

TEST_F(StructHooks, SceneReadRebuildsTheMapFromItsLists) {
  ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "MapHolder",
      "table": {"keys": ["a", "b"], "values": [1, 2]},
      "limits": {"range": {"low": 2, "high": 5}},
      "tables": [{"keys": ["x"], "values": [9]}, {}]}]}]})"));
  MapHolder* h = probe<MapHolder>("A");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->table.pairs, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(h->limits.span, 3.0f);  // the parameterless hook ran too
  ASSERT_EQ(h->tables.size(), 2u);
  EXPECT_EQ(h->tables[0].pairs, (std::map<std::string, int>{{"x", 9}}));
  EXPECT_TRUE(h->tables[1].pairs.empty());  // an empty value restores to an empty map
  EXPECT_EQ(hookCounts().afterRead, 3);
  EXPECT_EQ(hookCounts().beforeWritten, 0);
}

TEST_F(StructHooks, FieldsInsideAStructReachTheEngineOfTheLoad) {
  ASSERT_TRUE(load(R"({"objects": [{"name": "A", "components": [{"type": "MapHolder", "look": {"mesh": "sphere"}}]}]})"))
      << engine->log().captured().back();
  ASSERT_NE(probe<MapHolder>("A")->look.mesh, nullptr);
  EXPECT_EQ(probe<MapHolder>("A")->look.mesh, engine->render().meshes().get("sphere", nullptr));
}

TEST_F(StructHooks, TemplateCopyMirrorsTheSourceAndRebuildsTheCopy) {
  std::string error;
  Object* prototype = engine->templates().prototype("templates/holder.json", &error);
  ASSERT_NE(prototype, nullptr) << error;
  // Changed by code after the read: only the map knows, the lists are stale until the
  // before-written hook mirrors it.
  prototype->get<MapHolder>()->table.pairs["clone"] = 50;

  Object& copy = engine->instantiate(*prototype, Vec3{}, Quat::identity());
  const MirroredMap& copied = copy.get<MapHolder>()->table;
  EXPECT_EQ(copied.pairs, (std::map<std::string, int>{{"clone", 50}, {"gem", 1}}));
  EXPECT_EQ(copied.keys, (std::vector<std::string>{"clone", "gem"}));
  EXPECT_GE(hookCounts().beforeWritten, 1);
}

TEST_F(StructHooks, WriteMirrorsTheMapFirst) {
  MirroredMap m;
  m.pairs = {{"b", 2}, {"a", 1}};
  nlohmann::json j = FieldCodec<MirroredMap>::write(m);
  EXPECT_EQ(j, nlohmann::json::parse(R"({"keys": ["a", "b"], "values": [1, 2]})"));
  EXPECT_EQ(hookCounts().beforeWritten, 1);
}

struct Refusal {
  const char* name;
  const char* table;  // the value of "table" on line 2 of the scene
  std::vector<const char*> fragments;
};

class StructHookRefusal : public StructHooks, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StructHookRefusal, IsLocatedAndLoadsNothing) {
  const Refusal& c = GetParam();
  engine->log().clearCaptured();
  EXPECT_FALSE(load(std::string("{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"MapHolder\",\n") +
                    "  \"table\": " + c.table + "}]}]}"));
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_EQ(find("A"), nullptr);
}

const Refusal refusals[] = {
    {"ListLengthsDiffer", R"({"keys": ["a", "b", "c"], "values": [1, 2]})",
     {"assets/scenes/a.json:2:12", "object \"A\"", "MapHolder.table", "there are 3 keys and 2 values"}},
    {"DuplicateKey", R"({"keys": ["a", "a"], "values": [1, 2]})",
     {"assets/scenes/a.json:2:21", "MapHolder.table: keys: key \"a\" appears twice"}},
    {"WrongElement", R"({"keys": ["a"], "values": ["one"]})",
     {"assets/scenes/a.json:2:39", "MapHolder.table: values: expected integer, got \"one\""}},
    {"UnknownField", R"({"keys": [], "vals": []})",
     {"assets/scenes/a.json:2:33", "unknown field \"vals\"; did you mean \"values\"?"}},
    {"UnknownFieldNothingClose", R"({"keys": [], "colour": []})",
     {"assets/scenes/a.json:2:35", "unknown field \"colour\" (expected one of keys, values)"}},
    {"NotAnObject", R"([1, 2])", {"assets/scenes/a.json:2:12", "expected {keys, values}, got a list"}},
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, StructHookRefusal, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& c) { return std::string(c.param.name); });

TEST_F(StructHooks, MissingRequiredFieldOfANestedStructIsNamedByItsPath) {
  EXPECT_FALSE(load("{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"MapHolder\",\n"
                    "  \"limits\": {\"range\": {\"low\": 1}}}]}]}"));
  EXPECT_TRUE(engine->log().contains("assets/scenes/a.json:2:23: object \"A\": MapHolder.limits: range.high: missing"))
      << engine->log().captured().back();
}

}  // namespace
}  // namespace sr::test
