// Whatever is found at the store's path, play goes on and nothing of it is lost. A damaged
// file of ours is moved aside with its companions, byte for byte, with one log line saying
// where; a file that is not ours to change (another program's database, a log of another
// database beside ours, a newer game's store) is left exactly as it was and no store is had,
// with the reason for the caller's one line; an empty file is a new store, and a store written
// before stores were marked is read and marked.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/store/sqlite_store.h"
#include "engine/store/store_schema.h"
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

// A store of ours as the game leaves it, closed (its log folded into the file).
void writeOurStore(const std::string& path) {
  std::ostringstream sink;
  Log log;
  log.useStream(sink);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->setInts({{"CurrentLevelNumber", 7}, {"GAmount", 340}}));
}

// The write-ahead log another program leaves beside its own database (same page size).
std::vector<unsigned char> foreignLog(const std::string& folder) {
  const std::string other = folder + "/other.db";
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                         "INSERT INTO notes(body) VALUES('milk'), ('eggs');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  std::vector<unsigned char> log = test::readBytes(other + "-wal");
  EXPECT_GT(log.size(), 0u);
  std::filesystem::remove(other);
  std::filesystem::remove(other + "-wal");
  std::filesystem::remove(other + "-shm");
  return log;
}

enum class Outcome {
  setAside,  // moved to .damaged-1, one line, a fresh store at the path
  refused,   // left as found, no store, the reason for the caller
  fresh,     // a new, empty store without a message
  adopted,   // its values read without a message, and marked as ours
};

struct FileCase {
  const char* name;
  std::function<void(const std::string& path, const std::string& folder)> makeFile;
  Outcome outcome;
  const char* reason;  // in the log line (set aside) or the error (refused)
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

const FileCase fileCases[] = {
    {"random bytes",
     [](const std::string& path, const std::string&) {
       test::writeBytes(path, test::randomBytes(3 * 4096, 7));
       // A killed process's companions, which go with it.
       test::writeBytes(path + "-wal", test::randomBytes(5000, 11));
       test::writeBytes(path + "-shm", test::randomBytes(32768, 13));
     },
     Outcome::setAside, "file is not a database"},
    {"text",
     [](const std::string& path, const std::string&) { test::writeBytes(path, {'l', 'e', 'v', 'e', 'l', '=', '3', '\n'}); },
     Outcome::setAside, "file is not a database"},
    {"truncated",
     [](const std::string& path, const std::string&) {
       test::writeGoodDatabase(path, goodRowCount);
       std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     },
     Outcome::setAside, "malformed"},
    // The index is never read while loading, so only the integrity check can notice this.
    {"flipped page",
     [](const std::string& path, const std::string&) {
       test::writeGoodDatabase(path, goodRowCount);
       const std::vector<int> pages = test::pagesOfTree(path, "sqlite_autoindex_prefs_1");
       ASSERT_GT(pages.size(), 2u);
       flipPage(path, pages[pages.size() / 2]);
     },
     Outcome::setAside, "malformed"},
    {"bad header",
     [](const std::string& path, const std::string&) {
       writeOurStore(path);
       std::vector<unsigned char> bytes = test::readBytes(path);
       bytes[16] = 0x03;  // a page size of 768 bytes, which no database has
       bytes[17] = 0x00;
       test::writeBytes(path, bytes);
     },
     Outcome::setAside, "file is not a database"},
    {"marked store without its table",
     [](const std::string& path, const std::string&) {
       writeOurStore(path);
       test::runSql(path, "DROP TABLE prefs; CREATE TABLE other(x);");
     },
     Outcome::setAside, "marked as a store but holds tables other"},
    {"stranger's -wal",
     [](const std::string& path, const std::string& folder) {
       writeOurStore(path);
       test::writeBytes(path + "-wal", foreignLog(folder));
     },
     Outcome::refused, "-wal\" belongs to another database"},
    {"stranger's database",
     [](const std::string& path, const std::string&) {
       test::runSql(path, "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '555');");
     },
     Outcome::refused, "is not a store of this game (a database of another program: tables contacts)"},
    {"stranger's prefs table",
     [](const std::string& path, const std::string&) {
       test::runSql(path, "CREATE TABLE prefs(name TEXT, score REAL); INSERT INTO prefs VALUES('x', 1.5);");
     },
     Outcome::refused, "is not a store of this game (a database of another program: tables prefs)"},
    {"stranger's database with an application id",
     [](const std::string& path, const std::string&) {
       test::runSql(path, "PRAGMA application_id = 1234; CREATE TABLE t(x);");
     },
     Outcome::refused, "application id 0x000004d2"},
    {"newer game's store",
     [](const std::string& path, const std::string&) {
       writeOurStore(path);
       test::runSql(path, "PRAGMA user_version = 2");
     },
     Outcome::refused, "store version 2, this game reads version 1 and older"},
    {"zero-byte file", [](const std::string& path, const std::string&) { test::writeBytes(path, {}); }, Outcome::fresh,
     ""},
    {"store from before the marking",
     [](const std::string& path, const std::string&) { test::writeGoodDatabase(path, 30); }, Outcome::adopted, ""},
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

class SqliteStoreFiles : public SqliteStoreFile, public testing::WithParamInterface<FileCase> {};

TEST_P(SqliteStoreFiles, NothingFoundAtThePathIsLostOrChangedUnlessItIsOurs) {
  const FileCase& c = GetParam();
  c.makeFile(path, folder.path().string());
  const std::vector<unsigned char> original = test::readBytes(path);
  const std::vector<unsigned char> originalLog = test::readBytes(path + "-wal");
  const bool hadLog = std::filesystem::exists(path + "-wal");

  std::string error;
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log, &error);
  switch (c.outcome) {
    case Outcome::refused: {
      ASSERT_EQ(store, nullptr);
      EXPECT_NE(error.find("store: \"" + path + "\""), std::string::npos) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      EXPECT_TRUE(log.captured().empty());
      EXPECT_EQ(test::readBytes(path), original);
      EXPECT_EQ(test::readBytes(path + "-wal"), originalLog);
      for (const std::string& name : folder.listing()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
      return;
    }
    case Outcome::setAside: {
      ASSERT_NE(store, nullptr) << error;
      const std::string movedTo = path + ".damaged-1";
      EXPECT_EQ(test::readBytes(movedTo), original);
      if (hadLog) {
        EXPECT_EQ(test::readBytes(movedTo + "-wal"), originalLog);
        EXPECT_TRUE(std::filesystem::exists(movedTo + "-shm"));
      }
      ASSERT_EQ(log.captured().size(), 1u);
      const std::string& line = log.captured()[0];
      EXPECT_NE(line.find("store: \"" + path + "\" is damaged ("), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      EXPECT_NE(line.find("moved it to \"" + movedTo + "\""), std::string::npos) << line;
      EXPECT_TRUE(store->entries().empty());
      break;
    }
    case Outcome::fresh:
      ASSERT_NE(store, nullptr) << error;
      EXPECT_TRUE(log.captured().empty());
      EXPECT_TRUE(store->entries().empty());
      break;
    case Outcome::adopted:
      ASSERT_NE(store, nullptr) << error;
      EXPECT_TRUE(log.captured().empty());
      EXPECT_EQ(store->entries().size(), 30u);
      EXPECT_EQ(store->getInt("key-29", -1), 29);
      break;
  }
  EXPECT_TRUE(store->setInt("CurrentLevelNumber", 4));
  store.reset();
  EXPECT_EQ(test::queryInteger(path, "PRAGMA application_id"), storeApplicationId);
  EXPECT_EQ(test::queryInteger(path, "PRAGMA user_version"), storeSchemaVersion);

  log.clearCaptured();
  store = SqliteStore::open(path, log, &error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->getInt("CurrentLevelNumber", 1), 4);
  EXPECT_TRUE(log.captured().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreFiles, testing::ValuesIn(fileCases),
                         [](const testing::TestParamInfo<FileCase>& kind) {
                           std::string name = kind.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Where no store can be had at all: the caller gets the reason, nothing is logged or changed.
TEST_F(SqliteStoreFile, ADirectoryAtThePathIsNoStoreAndStaysAsItIs) {
  std::filesystem::create_directory(path);
  test::writeBytes(path + "/inside", {1, 2});
  std::string error;
  EXPECT_EQ(SqliteStore::open(path, log, &error), nullptr);
  EXPECT_NE(error.find("store: \"" + path + "\""), std::string::npos) << error;
  EXPECT_TRUE(log.captured().empty());
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"progress.db"});
  EXPECT_EQ(test::readBytes(path + "/inside"), (std::vector<unsigned char>{1, 2}));
}

// Opened in a child without the privilege to override file modes (the tests may run as root).
TEST_F(SqliteStoreFile, AReadOnlyFileIsNoStoreAndStaysAsItIs) {
  writeOurStore(path);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  const std::vector<unsigned char> original = test::readBytes(path);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = test::forkChild([&] {
    close(report[0]);
    if (geteuid() == 0 && setuid(65534) != 0) return 2;
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log, &error);
    const std::string result = (store ? "store" : "null") + std::string("|") + error + "|" +
                               std::to_string(log.captured().size());
    return write(report[1], result.data(), result.size()) == static_cast<ssize_t>(result.size()) ? 0 : 3;
  });
  close(report[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  close(report[0]);
  EXPECT_EQ(test::waitForChild(child), 0);
  EXPECT_EQ(result, "null|store: \"" + path + "\": the file is read-only|0");
  EXPECT_EQ(test::readBytes(path), original);
}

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
