// What a killed game leaves behind. A child process writes through the store and reports each
// write it got back; the test kills it without warning and checks the next run finds every
// reported write. Killing the process does not cut the power, so this shows commits are done
// before setInt returns; the full-sync setting that covers power loss is checked on the
// connection in sqlite_store_test.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

#include "engine/store/sqlite_store.h"
#include "tests/engine/store/store_test_support.h"

namespace sr {
namespace {

constexpr int killRunCount = 5;

std::string keyFor(int index) {
  std::string key = "k";  // appended rather than "k" + ..., which g++ 12 warns about falsely
  key += std::to_string(index);
  return key;
}

// Reads acknowledged indices from `fd` until it is closed or `*readCount` reaches
// `stopAfterCount`; returns the last one read, or -1.
int readAcks(int fd, int* readCount, int stopAfterCount) {
  int last = -1;
  int value = 0;
  while (*readCount < stopAfterCount && read(fd, &value, sizeof value) == sizeof value) {
    last = value;
    ++*readCount;
  }
  return last;
}

// The child: writes "k<i>" = i and bumps "Counter" to i, reporting i once both returned.
int writeForever(const std::string& path, int acks) {
  std::ostringstream sink;
  Log log;
  log.useStream(sink);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
  if (!store) return 2;
  for (int i = 0;; ++i) {
    if (!store->setInt(keyFor(i), i) || !store->setInt("Counter", i)) return 3;
    if (write(acks, &i, sizeof i) != sizeof i) return 4;
  }
}

TEST(SqliteStoreDurability, NoAcknowledgedWriteIsLostWhenTheProcessIsKilled) {
  std::random_device entropy;
  const unsigned seed = entropy();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> ackCountBeforeKill(1, 250);

  for (int run = 0; run < killRunCount; ++run) {
    test::TempFolder folder;
    const std::string path = folder.file("progress.db");
    const int killAfter = ackCountBeforeKill(random);
    SCOPED_TRACE(testing::Message() << "run " << run << ", kill after " << killAfter << " acks");

    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = test::forkChild([&] {
      close(acks[0]);
      return writeForever(path, acks[1]);
    });
    close(acks[1]);
    int ackCount = 0;
    int lastAck = readAcks(acks[0], &ackCount, killAfter);
    kill(child, SIGKILL);
    // Acks written between the last read and the kill count too.
    const int lateAck = readAcks(acks[0], &ackCount, std::numeric_limits<int>::max());
    if (lateAck >= 0) lastAck = lateAck;
    close(acks[0]);
    const int status = test::waitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << status;
    ASSERT_GE(lastAck, 0);

    std::ostringstream sink;
    Log log;
    log.setCapture(true);
    log.useStream(sink);
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.captured().empty());
    for (int i = 0; i <= lastAck; ++i)
      ASSERT_EQ(store->getInt(keyFor(i), -1), i) << "acknowledged write lost";
    // The write in flight at the kill may or may not have landed; nothing past it can have.
    EXPECT_GE(store->getInt("Counter", -1), lastAck);
    EXPECT_LE(store->getInt("Counter", -1), lastAck + 1);
    EXPECT_FALSE(store->hasKey(keyFor(lastAck + 2)));
  }
}

TEST(SqliteStoreDurability, LogLeftByAKilledProcessIsReplayedNotSetAside) {
  test::TempFolder folder;
  const std::string path = folder.file("progress.db");
  constexpr int writtenCount = 20;
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = test::forkChild([&] {
    close(done[0]);
    std::ostringstream sink;
    Log log;
    log.useStream(sink);
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
    for (int i = 0; store && i < writtenCount; ++i) store->setInt(keyFor(i), i);
    const char ready = store ? 'y' : 'n';
    if (write(done[1], &ready, 1) != 1) return 2;
    for (;;) pause();  // killed here, before closing would fold the log into the file
  });
  close(done[1]);
  char ready = 0;
  ASSERT_EQ(read(done[0], &ready, 1), 1);
  close(done[0]);
  ASSERT_EQ(ready, 'y');
  kill(child, SIGKILL);
  test::waitForChild(child);

  // The writes live only in the log: the main file alone does not have them.
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  const std::string mainOnly = folder.file("main-only.db");
  std::filesystem::copy_file(path, mainOnly);
  {
    std::ostringstream sink;
    Log log;
    std::unique_ptr<SqliteStore> copy = SqliteStore::open(mainOnly, log);
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(copy->entries().size(), static_cast<std::size_t>(writtenCount));
  }

  std::ostringstream sink;
  Log log;
  log.setCapture(true);
  log.useStream(sink);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(path, log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->entries().size(), static_cast<std::size_t>(writtenCount));
  for (int i = 0; i < writtenCount; ++i) EXPECT_EQ(store->getInt(keyFor(i), -1), i);
  EXPECT_TRUE(log.captured().empty());
  for (const std::string& name : folder.listing())
    EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

}  // namespace
}  // namespace sr
