// The pinned replay: a scripted run of level 1 (a kick purchase, the first tap, four drags, the
// first encounter's three signs, 22 s of the track) must end in the same state, to the bit, on every build: the
// Release and the sanitizer build check the same pinned hash, and a browser build can check
// it too. The hash covers the log of the frames and the end state (app/state_hash.h).
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

// The state hash of LevelOneScript. A change that moves the run on purpose (level 1's
// content, a component's behaviour) moves it: the failure message gives the new value.
constexpr const char* PinnedLevelOneHash = "00a56ba12cbcd0d3";

// The script, in a file of its own: the browser build's replay under Node plays it too
// (tests/web/state_hash_replay.sh), and must end in the same hash.
const std::string LevelOneScript = [] {
  std::ifstream in(std::string(SIGNRUNNER_SOURCE_DIR) + "/tests/app/level_one_replay.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}();

struct Replay {
  std::string hash;
  nlohmann::json summary;
};

// The script on a fresh store holding `gems`, to 22 s of game time.
Replay replay(const std::string& script, int gems = 120) {
  PlayFolder play;
  EXPECT_EQ(play.storeCommand({"set", "GAmount", std::to_string(gems)}).status, 0);
  play.writeScript(script);
  AppRun run = play.play({"--trace", "--input", play.script(), "--seconds", "22"});
  EXPECT_EQ(run.status, 0) << run.err;
  nlohmann::json s = play.readSummary();
  EXPECT_TRUE(s["stateHash"].is_string()) << s.dump();
  return {s["stateHash"].is_string() ? s["stateHash"].get<std::string>() : "", s};
}

TEST(StateHash, TheLevelOneReplayEndsInThePinnedState) {
  const Replay first = replay(LevelOneScript);
  // The run did what the script says (bought, started, steered), so the pinned state is the
  // one meant, whatever the level holds.
  EXPECT_EQ(first.summary["kickLevel"], 2);
  EXPECT_GT(first.summary["container"]["z"].get<double>(), 100.0);
  EXPECT_NE(first.summary["player"]["x"], 0.0);

  const Replay second = replay(LevelOneScript);
  ASSERT_EQ(second.hash, first.hash) << "two runs of the same build and script disagree: something in the run "
                                        "depends on more than the script and the seed (time, addresses, order of "
                                        "an unordered container)";
  EXPECT_EQ(first.hash, PinnedLevelOneHash)
      << "The level 1 replay ends in another state than the pinned one.\n"
      << "If this change is meant to move the run (level 1's content, a component's behaviour), pin the new "
         "value: in tests/app/state_hash_test.cpp set\n"
      << "  constexpr const char* PinnedLevelOneHash = \"" << first.hash << "\";\n"
      << "If it is not, the run has changed where nothing should have (and if only one build type fails, the "
         "builds compute differently: look at the floating-point flags).";
}

TEST(StateHash, MovesWithTheStoreAndWithEveryPosition) {
  const std::string pinned = replay(LevelOneScript).hash;
  struct Case {
    const char* what;
    std::string script;
    int gems;
  };
  std::string steeredOtherwise = LevelOneScript;
  steeredOtherwise.replace(steeredOtherwise.find("2 drag 0.5 0.8"), 14, "2 drag 0.5 0.79");
  const Case cases[] = {
      {"one gem more in the store at the start", LevelOneScript, 121},
      {"the first drag ending 1% of the screen short", steeredOtherwise, 120},
  };
  for (const Case& c : cases) EXPECT_NE(replay(c.script, c.gems).hash, pinned) << c.what;
}

}  // namespace
}  // namespace sr::test
