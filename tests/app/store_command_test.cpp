// `signrunner store ...`: a person (or a test) looks at and resets the progress a game plays
// on. Reads work beside a running game; writes refuse while one holds the store.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sr::test {
namespace {

TEST(StoreCommand, SetGetListDeleteAndResetWorkOnTheFileAGamePlaysOn) {
  PlayFolder play;
  // A missing file is an empty store for the readers.
  AppRun empty = play.storeCommand({"list"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");

  EXPECT_EQ(play.storeCommand({"set", "GAmount", "250"}).status, 0);
  EXPECT_EQ(play.storeCommand({"set", "KickLevel", "-2147483648"}).status, 0);  // any 32-bit value
  EXPECT_EQ(play.storeCommand({"set", "GAmount", "260"}).status, 0);            // replaces
  AppRun get = play.storeCommand({"get", "GAmount"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "260\n");
  EXPECT_EQ(play.storeCommand({"list"}).out, "GAmount 260\nKickLevel -2147483648\n");

  // The game reads what the command wrote, and the command reads what the game wrote.
  ASSERT_EQ(play.play({"--seconds", "0.1"}).status, 0);
  EXPECT_EQ(play.readSummary()["gems"], 260);
  EXPECT_EQ(play.storeCommand({"list"}).out, "CurrentLevelNumber 1\nGAmount 260\nKickLevel -2147483648\n");

  EXPECT_EQ(play.storeCommand({"delete", "KickLevel"}).status, 0);
  EXPECT_EQ(play.storeCommand({"delete", "KickLevel"}).status, 0);  // already gone: nothing to do
  AppRun absent = play.storeCommand({"get", "KickLevel"});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err.find("no key \"KickLevel\""), std::string::npos) << absent.err;

  EXPECT_EQ(play.storeCommand({"reset"}).status, 0);
  EXPECT_EQ(play.storeCommand({"list"}).out, "");
  ASSERT_EQ(play.play({"--seconds", "0.1"}).status, 0);
  EXPECT_EQ(play.readSummary()["gems"], 0);  // a reset store is a first launch
}

TEST(StoreCommand, WritesRefuseWhileAGameHoldsTheStoreAndReadsGoOn) {
  PlayFolder play;
  ASSERT_EQ(play.storeCommand({"set", "GAmount", "5"}).status, 0);
  // The lock a running game holds, taken here as a game would.
  int fd = ::open((play.store() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  for (std::vector<std::string> words : {std::vector<std::string>{"set", "GAmount", "9"},
                                         std::vector<std::string>{"delete", "GAmount"},
                                         std::vector<std::string>{"reset"}}) {
    AppRun refused = play.storeCommand(words);
    EXPECT_EQ(refused.status, 1) << words[0];
    EXPECT_NE(refused.err.find("is in use by a running game"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(play.storeCommand({"get", "GAmount"}).out, "5\n");
  EXPECT_EQ(play.storeCommand({"list"}).out, "GAmount 5\n");
  ::close(fd);
  EXPECT_EQ(play.storeCommand({"set", "GAmount", "9"}).status, 0);
  EXPECT_EQ(play.storeCommand({"get", "GAmount"}).out, "9\n");
}

TEST(StoreCommand, ADamagedFileIsReportedByReadersAndSetAsideByWriters) {
  PlayFolder play;
  const std::string garbage(4096, 'x');
  play.folder.write("progress.db", garbage);
  AppRun list = play.storeCommand({"list"});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("cannot read \"" + play.store() + "\""), std::string::npos) << list.err;
  EXPECT_EQ(readWholeFile(play.store()), garbage);  // a reader leaves the file alone

  AppRun set = play.storeCommand({"set", "GAmount", "3"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.err.find("is damaged"), std::string::npos) << set.err;
  EXPECT_EQ(readWholeFile(play.store() + ".damaged-1"), garbage);
  EXPECT_EQ(play.storeCommand({"list"}).out, "GAmount 3\n");
}

}  // namespace
}  // namespace sr::test
