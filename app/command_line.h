#pragma once
// The signrunner command line: the play options and the store subcommand, parsed into plain
// values. Parsing never exits or prints; a refusal carries the one line to print, and main
// turns it into exit status 2.
//
//   signrunner [--headless] [--store PATH] [--theme tenvar|brakka] [--seed N] [--dt SECONDS]
//              [--seconds S] [--input FILE] [--record FILE] [--bot] [--levels N] [--log FILE] [--trace]
//              [--summary FILE] [--size WxH] [--screenshot T:FILE]...
//   signrunner store list|get KEY|set KEY VALUE|delete KEY|reset [--store PATH]
//
// Every option also takes the form --option=VALUE.

#include "game/core/game_name.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sr::app {

// The shortest fixed frame time taken: shorter than any display's frame, long enough that a
// run of a few seconds ends in a few thousand frames. (1e-9 would be minutes of frames for
// two seconds of game time, and 1e-300 is 0 as a float: a run that never ends.)
inline constexpr float ShortestFrameSeconds = 1e-4f;

struct PlayOptions {
  bool headless = false;
  std::optional<std::string> storePath;   // default: the per-user store
  std::optional<game::GameName> theme;    // default: the game settings file
  std::uint64_t seed = 1;
  bool seedGiven = false;                 // --seed on the command line (it wins over a script's)
  float frameSeconds = 1.0f / 60.0f;
  bool frameSecondsGiven = false;         // --dt on the command line (a window then keeps it)
  std::optional<double> seconds;          // stop after this much game time
  std::optional<std::string> inputPath;
  std::optional<std::string> recordPath;  // --record: every input of the run, as an input script
  bool bot = false;
  std::optional<int> levelCount;          // stop after this many levels ended
  std::optional<std::string> logPath;     // default: standard output
  bool trace = false;
  std::optional<std::string> summaryPath;
  std::optional<std::string> windowSize;  // --size WxH, checked when the window opens
  std::vector<std::string> screenshots;   // each --screenshot T:FILE as given
};

enum class StoreVerb { List, Get, Set, Delete, Reset };

struct StoreCommand {
  StoreVerb verb = StoreVerb::List;
  std::string key;
  std::int32_t value = 0;
  std::optional<std::string> storePath;
};

struct CommandLine {
  enum class Kind { Play, Store, Help } kind = Kind::Play;
  PlayOptions play;
  StoreCommand store;
};

struct ParseResult {
  std::optional<CommandLine> commandLine;
  std::string error;  // one line, set when commandLine is empty
};

// `arguments` excludes the program name.
ParseResult parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string helpText();

}  // namespace sr::app
