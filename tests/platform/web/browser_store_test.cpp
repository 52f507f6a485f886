// The browser store on a storage area in memory: progress survives a reload (a second store
// on the same area), a damaged entry is set aside with one line and play starts from
// defaults, a value that is no 32-bit integer is skipped but kept, and a write the browser
// refuses is logged, reported, and still served for the run.
#include "platform/web/store/browser_store.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace sr {
namespace {

class MemoryStorageArea final : public StorageArea {
 public:
  std::optional<std::string> read(const std::string& name, std::string* error) const override {
    if (unreadable) {
      if (error) *error = "storage: localStorage is not available (SecurityError: denied)";
      return std::nullopt;
    }
    auto it = items.find(name);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& name, const std::string& text, std::string* error) override {
    if (full) {
      if (error) *error = "the browser refused the write (QuotaExceededError: full)";
      return false;
    }
    items[name] = text;
    ++writeCount;
    return true;
  }
  void remove(const std::string& name) override { items.erase(name); }

  std::map<std::string, std::string> items;
  bool unreadable = false;
  bool full = false;
  int writeCount = 0;
};

constexpr const char* Entry = BrowserStore::DefaultEntryName;

class BrowserStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    log.setCapture(true);
    log.useStream(sink);
  }
  std::unique_ptr<BrowserStore> open() {
    std::string error;
    auto store = BrowserStore::open(area, Entry, log, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  MemoryStorageArea area;
  std::ostringstream sink;
  Log log;
};

TEST_F(BrowserStoreTest, ProgressSurvivesAReloadAndDeletesToo) {
  {
    auto store = open();
    EXPECT_FALSE(store->hasKey("GAmount"));
    EXPECT_EQ(store->getInt("KickLevel", 1), 1);
    EXPECT_TRUE(store->setInt("GAmount", 120));
    EXPECT_TRUE(store->setInt("KickLevel", 2));
    EXPECT_TRUE(store->setInt("Low", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(store->setInt("Gone", 7));
    EXPECT_TRUE(store->deleteKey("Gone"));
  }
  EXPECT_EQ(area.items.at(Entry), R"({"GAmount":120,"KickLevel":2,"Low":-2147483648})");
  auto reloaded = open();
  EXPECT_EQ(reloaded->getInt("GAmount"), 120);
  EXPECT_EQ(reloaded->getInt("KickLevel", 1), 2);
  EXPECT_EQ(reloaded->getInt("Low"), std::numeric_limits<std::int32_t>::min());
  EXPECT_FALSE(reloaded->hasKey("Gone"));
  EXPECT_TRUE(reloaded->deleteAll());
  EXPECT_TRUE(open()->entries().empty());
  EXPECT_TRUE(log.captured().empty());
}

// A purchase pays and raises the level together: one write of the entry holds both, so a tab
// closed in between cannot keep one without the other.
TEST_F(BrowserStoreTest, SeveralKeysAreOneWriteOfTheEntry) {
  auto store = open();
  ASSERT_TRUE(store->setInt("GAmount", 120));
  const int before = area.writeCount;
  EXPECT_TRUE(store->setInts({{"GAmount", 70}, {"KickLevel", 2}}));
  EXPECT_EQ(area.writeCount, before + 1);
  EXPECT_EQ(area.items.at(Entry), R"({"GAmount":70,"KickLevel":2})");
  area.full = true;
  EXPECT_FALSE(store->setInts({{"GAmount", 20}, {"KickLevel", 3}}));
  EXPECT_EQ(area.items.at(Entry), R"({"GAmount":70,"KickLevel":2})");  // neither key moved
}

struct DamageCase {
  const char* name;
  const char* text;
  const char* why;
};

class BrowserStoreDamage : public BrowserStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(BrowserStoreDamage, IsSetAsideWithOneLineAndPlayStartsFromDefaults) {
  area.items[Entry] = GetParam().text;
  area.items[std::string(Entry) + ".damaged-1"] = "an earlier one";
  auto store = open();
  EXPECT_TRUE(store->entries().empty());
  const std::string aside = std::string(Entry) + ".damaged-2";
  EXPECT_EQ(area.items.at(aside), GetParam().text);  // nothing lost: it can be dug out by hand
  EXPECT_EQ(area.items.count(Entry), 0u);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("store: browser entry \"signrunner/progress\" is damaged (" +
                                   std::string(GetParam().why) + "); moved it to \"" + aside + "\""),
            std::string::npos)
      << log.captured()[0];
  EXPECT_TRUE(store->setInt("GAmount", 5));  // and the store works on from there
  EXPECT_EQ(open()->getInt("GAmount"), 5);
}

const DamageCase damageCases[] = {
    {"Truncated", R"({"GAmount": 12)", "not JSON"},
    {"Garbage", "\x01\x02 garbage", "not JSON"},
    {"List", "[1, 2, 3]", "JSON but not an object"},
    {"Number", "42", "JSON but not an object"},
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Entries, BrowserStoreDamage, testing::ValuesIn(damageCases),
                         [](const testing::TestParamInfo<DamageCase>& c) { return c.param.name; });

TEST_F(BrowserStoreTest, ValuesThatAreNoIntegersAreSkippedButKeptUntilWritten) {
  area.items[Entry] = R"({"GAmount": "lots", "KickLevel": 3, "Big": 5000000000, "Half": 1.5})";
  auto store = open();
  EXPECT_EQ(store->getInt("KickLevel"), 3);
  for (const char* key : {"GAmount", "Big", "Half"}) EXPECT_FALSE(store->hasKey(key)) << key;
  ASSERT_EQ(log.captured().size(), 3u);
  EXPECT_NE(log.captured()[1].find("key \"GAmount\" holds the text \"lots\", expected a 32-bit integer; skipped it"),
            std::string::npos)
      << log.captured()[1];
  EXPECT_TRUE(store->setInt("CurrentLevelNumber", 2));  // another key: the skipped ones stay as they were
  EXPECT_EQ(area.items.at(Entry), R"({"Big":5000000000,"CurrentLevelNumber":2,"GAmount":"lots","Half":1.5,"KickLevel":3})");
  EXPECT_TRUE(store->setInt("GAmount", 10));  // the game's own write replaces it
  EXPECT_EQ(open()->getInt("GAmount"), 10);
}

TEST_F(BrowserStoreTest, ARefusedWriteIsLoggedAndHoldsForTheRun) {
  auto store = open();
  area.full = true;
  EXPECT_FALSE(store->setInt("GAmount", 70));
  EXPECT_EQ(store->getInt("GAmount"), 70);
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("cannot set GAmount = 70: the browser refused the write (QuotaExceededError"),
            std::string::npos)
      << log.captured()[0];
  area.full = false;
  EXPECT_FALSE(open()->hasKey("GAmount"));
}

TEST_F(BrowserStoreTest, StorageThatCannotBeReadOrADamagedEntryThatCannotBeCopiedGivesNoStore) {
  std::string error;
  area.unreadable = true;
  EXPECT_EQ(BrowserStore::open(area, Entry, log, &error), nullptr);
  EXPECT_NE(error.find("localStorage is not available"), std::string::npos) << error;

  area.unreadable = false;
  area.full = true;
  area.items[Entry] = "{broken";
  EXPECT_EQ(BrowserStore::open(area, Entry, log, &error), nullptr);
  EXPECT_NE(error.find("is damaged (not JSON) and cannot be copied to \"signrunner/progress.damaged-1\""),
            std::string::npos)
      << error;
  EXPECT_EQ(area.items.at(Entry), "{broken");  // left where it was
  EXPECT_TRUE(log.captured().empty());
}

}  // namespace
}  // namespace sr
