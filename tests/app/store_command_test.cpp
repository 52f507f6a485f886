// `signrunner store ...`: a person (or a test) looks at and resets the progress a game plays
// on. Reads work beside a running game; writes refuse while one holds the store.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sr::test {
namespace {

bool runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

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

// "--" ends the options, so a key that begins with "-" can be set, read and deleted; a key
// with a control byte that an older version stored lists as one line, the byte escaped.
TEST(StoreCommand, KeysAfterTwoDashesAndControlBytesListedEscaped) {
  PlayFolder play;
  // The store option comes first: after "--" every argument is a word.
  auto store = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {"store", "--store", play.store()});
    return play.run(words);
  };
  EXPECT_EQ(store({"set", "--", "-odd", "-7"}).status, 0);
  EXPECT_EQ(store({"set", "--", "007", "-0"}).status, 0);
  AppRun get = store({"get", "--", "-odd"});
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "-7\n");
  EXPECT_EQ(play.storeCommand({"list"}).out, "-odd -7\n007 0\n");
  EXPECT_EQ(store({"delete", "--", "-odd"}).status, 0);
  EXPECT_EQ(play.storeCommand({"list"}).out, "007 0\n");

  ASSERT_EQ(play.storeCommand({"reset"}).status, 0);
  const std::string sql = "INSERT INTO prefs VALUES('Level' || char(10) || 'GAmount', 3), ('a' || char(27) || '[2J', 4)";
  ASSERT_TRUE(runSql(play.store(), sql));
  AppRun list = play.storeCommand({"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "Level\\x0aGAmount 3\na\\x1b[2J 4\n");
  EXPECT_EQ(play.storeCommand({"delete", "Level\nGAmount"}).status, 0);
  EXPECT_EQ(play.storeCommand({"list"}).out, "a\\x1b[2J 4\n");
}

// Another program's database given as the store: the writing verbs leave it as it is and
// say so in one line.
TEST(StoreCommand, AnotherProgramsDatabaseIsLeftAsItIsWithOneLine) {
  PlayFolder play;
  ASSERT_TRUE(runSql(play.store(), "CREATE TABLE contacts(name TEXT)"));
  const std::string before = readWholeFile(play.store());
  AppRun set = play.storeCommand({"set", "GAmount", "5"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "signrunner: store: \"" + play.store() +
                         "\" is not a store of this game (a database of another program: tables contacts); left it "
                         "as it is\n");
  AppRun list = play.storeCommand({"list"});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("not a store of this game (a database of another program: tables contacts)"),
            std::string::npos)
      << list.err;
  EXPECT_EQ(readWholeFile(play.store()), before);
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

TEST(StoreCommand, ARunningGameHoldsItsStoreAgainstWritesButNotReads) {
  PlayFolder play;
  ASSERT_EQ(play.storeCommand({"set", "GAmount", "5"}).status, 0);
  // The game's log is a pipe nobody reads yet: the game claims its store, then waits in the
  // opening of its log until the test reads it, so it is running for as long as the test
  // needs, whatever the machine's speed.
  const std::string pipe = play.folder.str() + "/log.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  RunningApp game = play.start({"--log", pipe, "--seconds", "0.5"}, "game");
  // Wait (up to 20 s) until the game holds its lock, by trying the lock the way a writer does.
  bool held = false;
  for (int attempt = 0; attempt < 4000 && !held; ++attempt) {
    int fd = ::open((play.store() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    }
    if (!held) ::usleep(5000);
  }
  ASSERT_TRUE(held) << "the game never took its store";
  AppRun refused = play.storeCommand({"set", "GAmount", "9"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("\"" + play.store() + "\" is in use by a running game"), std::string::npos) << refused.err;
  EXPECT_EQ(play.storeCommand({"reset"}).status, 1);
  EXPECT_EQ(play.storeCommand({"get", "GAmount"}).out, "5\n");  // reads go on
  AppRun second = play.play({"--seconds", "0.1"});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("is in use by another running game"), std::string::npos) << second.err;

  const std::string log = readWholeFile(pipe);  // lets the game go on; returns when it closes the log
  AppRun ended = game.finish();
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_NE(log.find("--seconds 0.500 reached"), std::string::npos) << log;
  EXPECT_EQ(play.storeCommand({"set", "GAmount", "9"}).status, 0);  // free again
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
