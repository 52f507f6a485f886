// The SQLite store as the game uses it: open a file, read and write, close, and find the
// values again on the next run. Also its durability settings, waiting for another process's
// lock, rows it cannot use, and writes the disk refuses.
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <sstream>
#include <thread>

#include "tests/engine/store/store_test_support.h"

namespace sr {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// Gives each test its own store path and a captured log, so a test can also assert that nothing
// was logged. Calling open() again after the previous store is destroyed plays the part of the
// next run of the game, because `path` and `log` stay the same.
class SqliteStoreTest : public testing::Test {
 protected:
  SqliteStoreTest() {
    log.setCapture(true);
    log.useStream(sink);
  }

  // A function that returns a value cannot use the ASSERT macros, so a failure is only recorded
  // here and null is still returned; callers assert on the pointer before using it.
  std::unique_ptr<SqliteStore> open() {
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  test::TempFolder folder;
  // Built from `folder`, which must therefore stay declared above it.
  std::string path = folder.file("progress.db");
  std::ostringstream sink;
  Log log;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  // A first run: the store file does not exist yet, nor does its folder.
  path = folder.file("user/data/progress.db");
  {
    // The block's end destroys the store, so the next open has to get its values from the file and
    // not from a live object.
    std::unique_ptr<SqliteStore> store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->setInt("CurrentLevelNumber", 2));
    EXPECT_TRUE(store->setInt("GemBank", 0));
    EXPECT_TRUE(store->setInt("Lowest", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(store->setInt("CurrentLevelNumber", 3));
    EXPECT_TRUE(store->setInt("Gone", 9));
    EXPECT_TRUE(store->deleteKey("Gone"));
  }
  {
    // The next run reads everything back; a stored 0 is still present.
    std::unique_ptr<SqliteStore> store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->entries(), (Entries{{"CurrentLevelNumber", 3},
                                         {"GemBank", 0},
                                         {"Lowest", std::numeric_limits<std::int32_t>::min()}}));
    EXPECT_TRUE(store->hasKey("GemBank"));
    EXPECT_TRUE(store->deleteAll());
  }
  // A third open shows that deleteAll reached the file and did not just clear what the second
  // store held in memory.
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(SqliteStoreTest, ConnectionUsesTheLogWithFullSync) {
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  // The sync level and busy timeout belong to one connection, so they have to be asked of the
  // store's own; a second connection would report its own values.
  const SqliteStore::ConnectionSettings settings = store->connectionSettings();
  EXPECT_EQ(settings.journalMode, "wal");
  EXPECT_EQ(settings.synchronousLevel, 2);  // FULL
  EXPECT_EQ(settings.busyTimeoutMilliseconds, SqliteStore::busyTimeoutMilliseconds);

  // The log mode is a property of the file, so another connection sees it too.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(other);
}

TEST_F(SqliteStoreTest, WriteWaitsForAnotherConnectionsLockInsteadOfFailing) {
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first statement
  // that needs it. Taking it before the thread starts ensures the store's write cannot get in
  // first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The 200 ms hold has to stay below the store's busy timeout, or the write would give up before
  // the COMMIT.
  std::thread holder([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->setInt("GemBank", 12));
  // The thread uses `other` until its COMMIT returns, so the connection can be closed only after
  // the join.
  holder.join();
  sqlite3_close(other);
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(SqliteStoreTest, WritesAreTracedOnlyWhileTracing) {
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  store->setInt("Quiet", 1);
  EXPECT_TRUE(log.captured().empty());

  log.setTracing(true);
  store->setInt("CurrentLevelNumber", 2);
  store->deleteKey("Quiet");
  store->deleteAll();
  // One line for each of the three calls made while tracing; the earlier write of "Quiet" adds
  // none.
  ASSERT_EQ(log.captured().size(), 3u);
  EXPECT_TRUE(log.contains("store: set CurrentLevelNumber = 2"));
  EXPECT_TRUE(log.contains("store: delete Quiet"));
  EXPECT_TRUE(log.contains("store: delete all"));
}

TEST_F(SqliteStoreTest, RowsThatAreNotThirtyTwoBitIntegersAreSkippedWithALine) {
  // In SQLite an INTEGER column prefers integers but does not insist on them, so 1.5, 'abc' and
  // the blob are stored with their own types. Both 32-bit limits are present along with the number
  // just past each: 2147483647 must load and 2147483648 must not.
  test::runSql(path,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
               "INSERT INTO prefs VALUES('Good', 5), ('Max', 2147483647), ('Min', -2147483648),"
               " ('TooBig', 2147483648), ('TooSmall', -2147483649), ('Half', 1.5),"
               " ('Word', 'abc'), ('Bytes', x'00ff');");
  {
    std::unique_ptr<SqliteStore> store = open();
    ASSERT_NE(store, nullptr);
    // The minimum is spelled as a subtraction because 2147483648 does not fit an int, so negating
    // it would give a wider type.
    EXPECT_EQ(store->entries(),
              (Entries{{"Good", 5}, {"Max", 2147483647}, {"Min", -2147483647 - 1}}));
    EXPECT_FALSE(store->hasKey("TooBig"));
    // A skipped row reads as an absent key, so the default comes back.
    EXPECT_EQ(store->getInt("Word", 8), 8);
    // Eight rows less the three usable ones leaves five lines.
    ASSERT_EQ(log.captured().size(), 5u);
    for (const char* key :
         {"\"TooBig\" holds 2147483648", "\"TooSmall\" holds -2147483649", "\"Half\" holds real",
          "\"Word\" holds text \"abc\"", "\"Bytes\" holds a blob"}) {
      EXPECT_TRUE(log.contains(key)) << key;
    }
    EXPECT_TRUE(log.contains("\"" + path + "\""));
    // Unusable rows alone must not get the file reported as damaged and moved aside.
    EXPECT_FALSE(log.contains("damaged"));
    // Writing or deleting a skipped key replaces its row on disk.
    EXPECT_TRUE(store->setInt("TooBig", 1));
    EXPECT_TRUE(store->deleteKey("Word"));
  }
  // Drops the first run's five lines so that the count below covers only the second open.
  log.clearCaptured();
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("TooBig"), 1);
  // Of the five bad rows, "TooBig" was overwritten and "Word" deleted, which leaves "TooSmall",
  // "Half" and "Bytes".
  EXPECT_EQ(log.captured().size(), 3u);
  EXPECT_FALSE(log.contains("\"Word\""));
}

// Runs in a child process, whose file size limit stands in for a full disk: every write past
// the current end of the log fails as a full disk would. Reports through `report`.
int writeWithDiskFull(const std::string& path, int report) {
  std::ostringstream sink;
  Log log;
  log.setCapture(true);
  log.useStream(sink);
  // Declared outside the block so it outlives the store, which is closed before the report is
  // sent.
  std::string lines;
  {
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
    if (!store || !store->setInt("Before", 1)) return 2;
    // The write above has put a commit in the log, so the log exists and its size marks where
    // growth must stop.
    const auto logBytes = std::filesystem::file_size(path + "-wal");
    // Going past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call fails instead and the store sees an error.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t previous = limit.rlim_cur;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // without privilege.
    limit.rlim_cur = logBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool refused = store->setInt("Refused", 2);
    const int inMemory = store->getInt("Refused", -1);
    // Counted before the next write, so it covers the open, the write of "Before" and the refused
    // one; a count of 1 means that only the refusal logged.
    const std::size_t lineCount = log.captured().size();
    limit.rlim_cur = previous;
    setrlimit(RLIMIT_FSIZE, &limit);
    // With the limit lifted, this shows that the same connection still works after a failed write.
    const bool after = store->setInt("After", 3);
    lines = "refused=" + std::to_string(refused) + "\ninMemory=" + std::to_string(inMemory) +
            "\nlineCount=" + std::to_string(lineCount) + "\nafter=" + std::to_string(after) +
            "\nline=" + (log.captured().empty() ? "" : log.captured()[0]) + "\n";
  }
  return write(report, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) ? 0 : 3;
}

// The size limit and the ignored signal apply to a whole process, so the writes run in a child and
// the parent judges its text report.
TEST_F(SqliteStoreTest, RefusedWriteReturnsFalseLogsOneLineAndKeepsTheValueInMemory) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = test::forkChild([&] {
    close(report[0]);
    return writeWithDiskFull(path, report[1]);
  });
  // The read loop ends only when every write end is closed; if the parent kept its own open, it
  // would wait forever.
  close(report[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(report[0]);
  // Waiting comes after the pipe is drained, so the child cannot be stuck on a full pipe while the
  // parent waits for it.
  const int status = test::waitForChild(child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  EXPECT_NE(text.find("refused=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("inMemory=2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("lineCount=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("after=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("could not set Refused = 2 in \"" + path + "\": "), std::string::npos)
      << text;

  // The refused write left nothing half-done; the ones around it are on disk.
  std::unique_ptr<SqliteStore> store = open();
  ASSERT_NE(store, nullptr);
  // "Refused" was readable in the child but existed only in its memory: the later successful write
  // of "After" did not carry it to disk.
  EXPECT_EQ(store->entries(), (Entries{{"After", 3}, {"Before", 1}}));
}

TEST_F(SqliteStoreTest, OpenFailsWithoutTouchingAnythingWhenThePathCannotHoldAStore) {
  struct Case {
    const char* name;
    std::string path;
    std::function<void()> prepare;
  };
  const std::string blocker = folder.file("blocker");
  const std::string folderPath = folder.file("a-folder");
  const Case cases[] = {
      {"parent is a file", blocker + "/progress.db",
       [&] {
         test::writeBytes(blocker, {1, 2, 3});
       }},
      {"path is a folder", folderPath,
       [&] { std::filesystem::create_directories(folderPath + "/inside"); }},
      {"empty path", "", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Taken after prepare(), so the listing includes the obstacle itself and whatever earlier
    // cases left in the shared folder; a difference can then come only from open.
    const std::vector<std::string> before = folder.listing();
    std::string error;
    EXPECT_EQ(SqliteStore::open(c.path, log, &error), nullptr);
    EXPECT_NE(error.find("\"" + c.path + "\""), std::string::npos) << error;
    EXPECT_EQ(folder.listing(), before);
    // The reason goes to `error` alone, leaving it to the caller whether to log it.
    EXPECT_TRUE(log.captured().empty());
  }
}

}  // namespace
}  // namespace sr
