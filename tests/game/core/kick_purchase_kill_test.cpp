// A game killed while it buys kick levels. A child process plays a level on a file store and
// buys kick levels one after another, writing a key of its own through the store after each
// purchase and reporting what it got back; the test kills it at a random moment, a few dozen
// times. The next run must find every reported write, a whole file, and a bank that matches
// the kick level exactly: each level bought was paid for, and nothing was paid for a level
// that was not raised.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <random>
#include <sstream>

#include "engine/store/sqlite_store.h"
#include "game/core/store_keys.h"
#include "tests/game/game_fixture.h"

namespace sr::test {
namespace {

namespace Keys = game::StoreKeys;

constexpr int killCount = 30;
constexpr std::int32_t startingBank = 2'000'000'000;

// The bank after buying kick levels 1 .. level - 1 from the starting bank: 50 x (1 + ... + level - 1).
std::int64_t bankAtKickLevel(std::int64_t level) { return startingBank - 25 * (level - 1) * level; }

std::string writeKey(int index) {
  std::string key = "Write";
  key += std::to_string(index);
  return key;
}

int readAcks(int fd, int* readCount, int stopAfterCount) {
  int last = -1, value = 0;
  while (*readCount < stopAfterCount && read(fd, &value, sizeof value) == sizeof value) {
    last = value;
    ++*readCount;
  }
  return last;
}

class KickPurchaseKill : public GameTest {
 protected:
  // The child: boots on the file store, then buys and writes until killed. Reports i once
  // purchase i (counted from 1) and "Write<i>" both returned.
  int buyForever(const std::string& path, int acks) {
    std::ostringstream sink;
    Log log;
    log.useStream(sink);
    std::unique_ptr<SqliteStore> file = SqliteStore::open(path, log);
    if (!file) return 2;
    engine->setStore(std::move(file));
    writeBuild(1);
    boot();
    if (!manager() || manager()->gemAmount() != startingBank) return 3;
    for (int i = 1;; ++i) {
      manager()->onUpgradeKickButtonClicked();
      if (!store().setInt(writeKey(i), i)) return 4;
      if (write(acks, &i, sizeof i) != sizeof i) return 5;
    }
  }
};

TEST_F(KickPurchaseKill, EveryAcknowledgedWriteIsKeptAndNoPurchaseIsHalfDone) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> acksBeforeKill(1, 12);
  std::uniform_int_distribution<int> microsecondsBeforeKill(0, 4000);

  int lostWrites = 0, halfPurchases = 0, damagedFiles = 0;
  for (int run = 0; run < killCount; ++run) {
    TempFolder folder;
    const std::string path = (folder.path() / "progress.db").string();
    {
      std::ostringstream sink;
      Log log;
      log.useStream(sink);
      std::unique_ptr<SqliteStore> file = SqliteStore::open(path, log);
      ASSERT_NE(file, nullptr);
      ASSERT_TRUE(file->setInt(Keys::GemAmount, startingBank));
    }
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      _exit(buyForever(path, acks[1]));  // never back into the test framework
    }
    close(acks[1]);
    int ackCount = 0;
    int lastAck = readAcks(acks[0], &ackCount, acksBeforeKill(random));
    usleep(static_cast<useconds_t>(microsecondsBeforeKill(random)));
    kill(child, SIGKILL);
    const int lateAck = readAcks(acks[0], &ackCount, std::numeric_limits<int>::max());
    if (lateAck >= 0) lastAck = lateAck;
    close(acks[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << WEXITSTATUS(status);
    ASSERT_GE(lastAck, 1);

    std::ostringstream sink;
    Log log;
    log.setCapture(true);
    log.useStream(sink);
    std::unique_ptr<SqliteStore> file = SqliteStore::open(path, log);
    if (!file || !log.captured().empty()) {
      ++damagedFiles;
      continue;
    }
    for (int i = 1; i <= lastAck; ++i)
      if (file->getInt(writeKey(i), -1) != i) ++lostWrites;
    const std::int32_t kickLevel = file->getInt(Keys::KickLevel, Keys::KickLevelDefault);
    if (kickLevel - 1 < lastAck) ++lostWrites;
    if (file->getInt(Keys::GemAmount, -1) != bankAtKickLevel(kickLevel)) ++halfPurchases;
  }
  std::cout << "kills: " << killCount << "; " << lostWrites << " acknowledged writes lost, " << halfPurchases
            << " half purchases, " << damagedFiles << " damaged files\n";
  EXPECT_EQ(lostWrites, 0);
  EXPECT_EQ(halfPurchases, 0);
  EXPECT_EQ(damagedFiles, 0);
}

}  // namespace
}  // namespace sr::test
