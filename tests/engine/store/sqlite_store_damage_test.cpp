// Damaged store files: whatever is found at the path, the store opens with defaults and play
// goes on; a damaged file is moved aside with its companions, byte for byte, and one log line
// says where it went. An empty file is just a new store.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_test_support.h"

namespace sr {
namespace {

constexpr int goodRowCount = 3000;

void flipPage(const std::string& path, int pageNumber) {
  const std::size_t pageBytes = test::pageSizeBytes(path);
  std::vector<unsigned char> bytes = test::readBytes(path);
  const std::size_t begin = static_cast<std::size_t>(pageNumber - 1) * pageBytes;
  ASSERT_LE(begin + pageBytes, bytes.size());
  for (std::size_t i = begin; i < begin + pageBytes; ++i) bytes[i] ^= 0xff;
  test::writeBytes(path, bytes);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> makeFile;
  const char* reason;   // expected inside the parentheses of the log line
  bool withCompanions;  // leave a -wal and -shm beside it, as a killed process would
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

const DamageCase damageCases[] = {
    {"random bytes",
     [](const std::string& path) { test::writeBytes(path, test::randomBytes(3 * 4096, 7)); },
     "file is not a database", true},
    {"short text file",
     [](const std::string& path) {
       test::writeBytes(path, {'l', 'e', 'v', 'e', 'l', '=', '3', '\n'});
     },
     "file is not a database", false},
    {"database cut in half",
     [](const std::string& path) {
       test::writeGoodDatabase(path, goodRowCount);
       std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     },
     "malformed", false},
    // The index is never read while loading, so only the integrity check can notice this.
    {"flipped index page",
     [](const std::string& path) {
       test::writeGoodDatabase(path, goodRowCount);
       const std::vector<int> pages = test::pagesOfTree(path, "sqlite_autoindex_prefs_1");
       ASSERT_GT(pages.size(), 2u);
       flipPage(path, pages[pages.size() / 2]);
     },
     "quick check", true},
    {"prefs table of another shape",
     [](const std::string& path) {
       test::runSql(
           path, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('x', 1.5);");
     },
     "table prefs has another shape", false},
};

class SqliteStoreFile : public testing::Test {
 protected:
  SqliteStoreFile() {
    log.setCapture(true);
    log.useStream(sink);
  }

  test::TempFolder folder;
  std::string path = folder.file("progress.db");
  std::ostringstream sink;
  Log log;
};

class SqliteStoreDamage : public SqliteStoreFile, public testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamage, IsMovedAsideWithOneLineAndPlayGoesOnWithDefaults) {
  const DamageCase& damage = GetParam();
  damage.makeFile(path);
  if (damage.withCompanions) {
    test::writeBytes(path + "-wal", test::randomBytes(5000, 11));
    test::writeBytes(path + "-shm", test::randomBytes(32768, 13));
  }
  const std::vector<unsigned char> original = test::readBytes(path);
  const std::vector<unsigned char> originalLog = test::readBytes(path + "-wal");

  std::string error;
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log, &error);
  ASSERT_NE(store, nullptr) << error;

  const std::string movedTo = path + ".damaged-1";
  EXPECT_EQ(test::readBytes(movedTo), original);
  if (damage.withCompanions) {
    EXPECT_EQ(test::readBytes(movedTo + "-wal"), originalLog);
    EXPECT_TRUE(std::filesystem::exists(movedTo + "-shm"));
  }
  ASSERT_EQ(log.captured().size(), 1u);
  const std::string& line = log.captured()[0];
  EXPECT_NE(line.find("store: \"" + path + "\" is damaged ("), std::string::npos) << line;
  EXPECT_NE(line.find(damage.reason), std::string::npos) << line;
  EXPECT_NE(line.find("moved it to \"" + movedTo + "\""), std::string::npos) << line;

  EXPECT_TRUE(store->entries().empty());
  EXPECT_EQ(store->getInt("CurrentLevelNumber", 1), 1);
  EXPECT_TRUE(store->setInt("CurrentLevelNumber", 4));
  store.reset();

  log.clearCaptured();
  store = SqliteStore::open(path, log, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->getInt("CurrentLevelNumber", 1), 4);
  EXPECT_TRUE(log.captured().empty());
  EXPECT_EQ(test::readBytes(movedTo), original);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamage, testing::ValuesIn(damageCases),
                         [](const testing::TestParamInfo<DamageCase>& kind) {
                           std::string name = kind.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(SqliteStoreFile, EachDamagedFileGetsANameNotYetTaken) {
  test::writeBytes(path + ".damaged-1", {1});
  test::writeBytes(path + ".damaged-2-wal", {2});
  for (std::uint32_t run = 0; run < 2; ++run) {
    test::writeBytes(path, test::randomBytes(4096, run));
    EXPECT_NE(SqliteStore::open(path, log), nullptr);
  }
  EXPECT_EQ(test::readBytes(path + ".damaged-1"), std::vector<unsigned char>{1});
  EXPECT_EQ(test::readBytes(path + ".damaged-3"), test::randomBytes(4096, 0));
  EXPECT_EQ(test::readBytes(path + ".damaged-4"), test::randomBytes(4096, 1));
  EXPECT_EQ(log.captured().size(), 2u);
}

TEST_F(SqliteStoreFile, EmptyFileIsANewStoreWithoutAMessage) {
  test::writeBytes(path, {});
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(store->setInt("GemBank", 30));
  store.reset();
  store = SqliteStore::open(path, log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("GemBank"), 30);
  store.reset();
  EXPECT_TRUE(log.captured().empty());
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"progress.db"});
}

}  // namespace
}  // namespace sr
