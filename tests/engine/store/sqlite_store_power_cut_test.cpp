// What a power cut leaves behind. The store writes through a file system that keeps unsynced
// writes in memory and, at a chosen write or sync, loses a random part of them; the next run
// opens what reached the disk. Every write the store acknowledged must be there, a pair
// written together must be there whole or not at all, and the file must open as a healthy
// store, at every cut point of a run that creates the store, fills it and writes pairs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <sstream>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/power_cut_vfs.h"
#include "tests/engine/store/store_test_support.h"

namespace sr {
namespace {

constexpr int writeCount = 40;
constexpr std::uint64_t mostCutPoints = 400;

std::string keyFor(int index) {
  std::string key = "k";
  key += std::to_string(index);
  return key;
}

struct Acknowledged {
  int singles = 0;     // keyFor(0 .. singles - 1) were acknowledged
  int lastPair = -1;   // the last pair value acknowledged
};

// The run the power cuts into: a new store, then single writes each followed by a pair.
Acknowledged writeUntilThePowerGoes(const std::string& path) {
  Acknowledged acknowledged;
  std::ostringstream sink;
  Log log;
  log.useStream(sink);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
  if (!store) return acknowledged;
  for (int i = 0; i < writeCount; ++i) {
    if (!store->setInt(keyFor(i), i)) break;
    acknowledged.singles = i + 1;
    if (!store->setInts({{"PairA", i}, {"PairB", i}})) break;
    acknowledged.lastPair = i;
  }
  return acknowledged;
}

std::string integrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return result;
}

TEST(SqliteStorePowerCut, NoAcknowledgedWriteIsLostAndNoFileIsDamagedAtAnyCutPoint) {
  std::uint64_t operationCount = 0;
  {
    test::TempFolder folder(test::fastTempBase());
    test::PowerCutVfs vfs(0, 0);
    const Acknowledged all = writeUntilThePowerGoes(folder.file("progress.db"));
    ASSERT_EQ(all.singles, writeCount);
    operationCount = vfs.operationCount();
  }
  ASSERT_GT(operationCount, 100u);
  const std::uint64_t step = operationCount / mostCutPoints + 1;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << operationCount << " operations, every "
                                  << step << "th cut");

  int cutPoints = 0, lostWrites = 0, halfPairs = 0, damagedFiles = 0;
  for (std::uint64_t cutAt = 1; cutAt <= operationCount; cutAt += step) {
    ++cutPoints;
    test::TempFolder folder(test::fastTempBase());
    const std::string path = folder.file("progress.db");
    Acknowledged acknowledged;
    {
      test::PowerCutVfs vfs(cutAt, seed + static_cast<unsigned>(cutAt));
      acknowledged = writeUntilThePowerGoes(path);
      ASSERT_TRUE(vfs.powerIsOff()) << "cut " << cutAt;
    }
    std::ostringstream sink;
    Log log;
    log.setCapture(true);
    log.useStream(sink);
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log, &error);
    const bool whole = store && log.captured().empty() && integrityOf(path) == "ok";
    if (!whole) {
      ++damagedFiles;
      ADD_FAILURE() << "cut " << cutAt << ": " << error << (log.captured().empty() ? "" : log.captured()[0]);
      continue;
    }
    for (int i = 0; i < acknowledged.singles; ++i)
      if (store->getInt(keyFor(i), -1) != i) ++lostWrites;
    const std::int32_t pairA = store->getInt("PairA", -1), pairB = store->getInt("PairB", -1);
    if (pairA != pairB) ++halfPairs;
    if (pairA < acknowledged.lastPair) ++lostWrites;
  }
  std::cout << "power cuts: " << cutPoints << " cut points of " << operationCount << " operations; "
            << lostWrites << " acknowledged writes lost, " << halfPairs << " half pairs, " << damagedFiles
            << " damaged files\n";
  EXPECT_EQ(lostWrites, 0);
  EXPECT_EQ(halfPairs, 0);
  EXPECT_EQ(damagedFiles, 0);
}

}  // namespace
}  // namespace sr
