// The serializable dictionary through the engine's field serializer: pairs survive a write and
// a read, a template copy, and an empty map stays empty; lists of different lengths are refused
// with the count of each, and a key named twice keeps the pairs before it and is refused.
#include "game/support/serializable_dictionary.h"
#include "tests/support/engine_fixture.h"

#include <nlohmann/json.hpp>

namespace sr::test {
namespace {

using Prices = game::SerializableDictionary<std::string, int>;

class Shop : public Component {
 public:
  static constexpr const char* TypeName = "Shop";
  static void reflect(TypeBuilder<Shop>& t) { t.field("prices", &Shop::prices); }
  Prices prices;
};

class SerializableDictionaryTest : public EngineTest {
 protected:
  SerializableDictionaryTest() { engine->registry().add<Shop>(); }
  // Loads a scene with one Shop whose field is `prices` (JSON); returns whether it loaded.
  bool load(const std::string& prices) {
    assets.write("scenes/shop.json", R"({"objects": [{"name": "Shop", "components": [{"type": "Shop", "prices": )" +
                                         prices + "}]}]}");
    return engine->scenes().loadFile("scenes/shop.json");
  }
  Shop* shop() { return probe<Shop>("Shop"); }
  std::string lastLog() { return engine->log().captured().empty() ? "" : engine->log().captured().back(); }
};

TEST_F(SerializableDictionaryTest, PairsSurviveAWriteAndARead) {
  ASSERT_TRUE(load("{}"));
  shop()->prices["b"] = 2;
  shop()->prices["a"] = 1;
  const nlohmann::json written = writeFields(*shop());
  EXPECT_EQ(written["prices"], nlohmann::json::parse(R"({"keys": ["a", "b"], "values": [1, 2]})"));
  ASSERT_TRUE(load(written["prices"].dump()));
  EXPECT_EQ(shop()->prices, (Prices::Map{{"a", 1}, {"b", 2}}));
}

TEST_F(SerializableDictionaryTest, AnEmptyMapWritesTwoEmptyListsAndReadsBackEmpty) {
  ASSERT_TRUE(load("{}"));
  const nlohmann::json written = writeFields(*shop());
  EXPECT_EQ(written["prices"], nlohmann::json::parse(R"({"keys": [], "values": []})"));
  ASSERT_TRUE(load(written["prices"].dump()));
  EXPECT_TRUE(shop()->prices.empty());
}

TEST_F(SerializableDictionaryTest, ACopyOfATemplateCarriesThePairsTheOriginalHasNow) {
  ASSERT_TRUE(load(R"({"keys": ["fire"], "values": [10]})"));
  shop()->prices["sword"] = 20;  // only in the map, not yet in its lists
  Object& copy = engine->instantiate(*find("Shop"), nullptr);
  EXPECT_EQ(copy.get<Shop>()->prices, (Prices::Map{{"fire", 10}, {"sword", 20}}));
}

TEST_F(SerializableDictionaryTest, ListsOfDifferentLengthsAreRefusedWithBothCounts) {
  EXPECT_FALSE(load(R"({"keys": ["a", "b", "c"], "values": [1, 2]})"));
  EXPECT_NE(lastLog().find("prices: there are 3 keys and 2 values after deserialization. Make sure that both key "
                           "and value types are serializable."),
            std::string::npos)
      << lastLog();
  EXPECT_NE(lastLog().find("scenes/shop.json:1:"), std::string::npos) << "the file and place: " << lastLog();
  // The hook on its own leaves the map empty and says the same.
  Prices direct;
  direct["x"] = 9;
  direct.keys = {"a", "b", "c"};
  direct.values = {1, 2};
  EXPECT_EQ(direct.onAfterDeserialize().value_or(""),
            "there are 3 keys and 2 values after deserialization. Make sure that both key and value types are "
            "serializable.");
  EXPECT_TRUE(direct.empty());
}

TEST_F(SerializableDictionaryTest, AKeyNamedTwiceKeepsThePairsBeforeItAndIsRefused) {
  EXPECT_FALSE(load(R"({"keys": ["a", "b", "a", "c"], "values": [1, 2, 3, 4]})"));
  EXPECT_NE(lastLog().find("prices: keys: key \"a\" appears twice, at 0 and at 2"), std::string::npos) << lastLog();
  Prices direct;
  direct.keys = {"a", "b", "a", "c"};
  direct.values = {1, 2, 3, 4};
  EXPECT_TRUE(direct.onAfterDeserialize().has_value());
  EXPECT_EQ(direct, (Prices::Map{{"a", 1}, {"b", 2}}));
}

TEST_F(SerializableDictionaryTest, MissingListsReadAsEmpty) {
  ASSERT_TRUE(load(R"({"values": []})"));
  EXPECT_TRUE(shop()->prices.empty());
  EXPECT_FALSE(load(R"({"values": [1]})")) << "one value and no keys";
  EXPECT_NE(lastLog().find("there are 0 keys and 1 values"), std::string::npos) << lastLog();
}

}  // namespace
}  // namespace sr::test
