// What every preference store promises, run against each implementation: a read falls back
// to its default only when the key is absent, deletes make keys absent again, and entries
// come out ordered by key.
#include "engine/store/preference_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_test_support.h"

namespace sr {
namespace {

// Pairs a printable name with a factory, so the same promises can be run against several store
// implementations. Each row of the table becomes one test parameter: SetUp calls that row's
// factory with a new folder and log, and the test bodies then use only the PreferenceStore
// interface. An implementation joins the suite by getting a row, with no change to the tests.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const test::TempFolder&, Log&)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it,
// failures would show the struct as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

const StoreKind storeKinds[] = {
    {"Memory", [](const test::TempFolder&, Log&) { return std::make_unique<MemoryStore>(); }},
    {"Sqlite",
     [](const test::TempFolder& folder, Log& log) -> std::unique_ptr<PreferenceStore> {
       // A failed open yields null, which SetUp turns into a test failure.
       return SqliteStore::open(folder.file("progress.db"), log);
     }},
};

class PreferenceStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    log.setCapture(true);
    log.useStream(sink);
    store = GetParam().make(folder, log);
    // A fatal failure here makes GoogleTest skip the test body, so the tests use `store` without
    // checking it.
    ASSERT_NE(store, nullptr);
  }

  // Members are destroyed in reverse order: the store goes first, while its log and folder still
  // exist.
  test::TempFolder folder;
  std::ostringstream sink;
  Log log;
  std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, AbsentKeyReadsItsDefaultButAStoredZeroIsPresent) {
  EXPECT_FALSE(store->hasKey("GemBank"));
  EXPECT_EQ(store->getInt("GemBank"), 0);
  EXPECT_EQ(store->getInt("GemBank", 42), 42);

  ASSERT_TRUE(store->setInt("GemBank", 0));
  EXPECT_TRUE(store->hasKey("GemBank"));
  // A store that took zero for absent would return 42 here.
  EXPECT_EQ(store->getInt("GemBank", 42), 0);

  ASSERT_TRUE(store->setInt("GemBank", 17));
  EXPECT_EQ(store->getInt("GemBank", 42), 17);
}

TEST_P(PreferenceStoreContract, HoldsTheWholeIntegerRange) {
  const std::int32_t values[] = {std::numeric_limits<std::int32_t>::min(), -1,
                                 std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t value : values) {
    ASSERT_TRUE(store->setInt("Edge", value));
    // The default 5 is none of the stored values, so a lost write cannot pass as a good read.
    EXPECT_EQ(store->getInt("Edge", 5), value);
  }
}

TEST_P(PreferenceStoreContract, DeletesMakeKeysAbsentAgain) {
  ASSERT_TRUE(store->setInt("CurrentLevelNumber", 3));
  ASSERT_TRUE(store->setInt("KickLevel", 2));

  EXPECT_TRUE(store->deleteKey("CurrentLevelNumber"));
  EXPECT_FALSE(store->hasKey("CurrentLevelNumber"));
  EXPECT_EQ(store->getInt("CurrentLevelNumber", 1), 1);
  EXPECT_TRUE(store->hasKey("KickLevel"));
  // Deleting a key that was never stored counts as success.
  EXPECT_TRUE(store->deleteKey("NeverStored"));

  ASSERT_TRUE(store->setInt("SceneNumber", 4));
  EXPECT_TRUE(store->deleteAll());
  EXPECT_TRUE(store->entries().empty());
  EXPECT_FALSE(store->hasKey("KickLevel"));
  ASSERT_TRUE(store->setInt("KickLevel", 1));
  EXPECT_EQ(store->getInt("KickLevel"), 1);
}

TEST_P(PreferenceStoreContract, EntriesAreOrderedByKey) {
  ASSERT_TRUE(store->setInt("b", 2));
  ASSERT_TRUE(store->setInt("a", 1));
  ASSERT_TRUE(store->setInt("c", 3));
  // The second write to "a" replaces its value, so three entries are expected, not four.
  ASSERT_TRUE(store->setInt("a", 10));
  using Entries = std::vector<std::pair<std::string, std::int32_t>>;
  EXPECT_EQ(store->entries(), (Entries{{"a", 10}, {"b", 2}, {"c", 3}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, testing::ValuesIn(storeKinds),
                         [](const testing::TestParamInfo<StoreKind>& kind) {
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must be unique.
                           return std::string(kind.param.name);
                         });

}  // namespace
}  // namespace sr
