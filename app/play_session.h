#pragma once
// A play of the game: the app's main path, in three parts so that any backend can drive it
// (a loop of its own here, a browser's frame callback later):
//
//   set-up   PlaySession::start claims the store file, opens it, boots the build's scenes
//            with the launch theme on the runner the build's backend choice opens, and
//            hands the input script to it;
//   loop     step() runs one frame at a time until a stop condition holds;
//   summary  finish() logs why the run stopped and writes the --summary file.
//
// Stop conditions: --seconds of game time; --levels ended; without either and with no
// person at the backend, once the script is used up and the game waits for a button;
// without --seconds and with no person at the backend, after DefaultLimitSeconds of game
// time (also with --levels, whose levels may never end; with --bot that long for each level
// to end); with --bot and no person, neither --seconds nor --levels, once the autoplayer
// has ended as many levels as the build ships; a scene the game asked for being
// refused (with no person at the backend; a window shows it until closed); and whatever
// ends the backend's run (a window's closing, Escape). The summary's stopReason says which.

#include "app/command_line.h"
#include "app/level_end_watcher.h"
#include "app/log_digest.h"
#include "app/script_player.h"
#include "app/store_lock.h"
#include "platform/runner/input_recorder.h"
#include "platform/runner/runner.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sr {
class Engine;
}

namespace sr::app {

namespace bot {
class Autoplayer;
}

inline constexpr double DefaultLimitSeconds = 300;

class PlaySession {
 public:
  // Everything up to the first frame. Returns nullptr when the play cannot start, with
  // `status` the exit status (1 store in use or file trouble, 2 bad input script, log path or
  // window option) and the problem printed to standard error as one line.
  static std::unique_ptr<PlaySession> start(const PlayOptions& options, int* status);
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;
  ~PlaySession();

  // One frame, unless a stop condition holds; false once the run is over.
  bool step();
  // Logs why the run stopped and writes the summary; returns the exit status (0 done, 1 a
  // scene the game asked for was refused or the summary could not be written).
  int finish();
  // Asks the backend to leave its closing to the process's end (see runPlay).
  bool leaveClosingToProcessEnd() { return runner_->leaveClosingToProcessEnd(); }

  Engine& engine() { return *engine_; }

 private:
  explicit PlaySession(const PlayOptions& options);
  int setUp(InputScript script);
  // The script's header fills in what the command line left unsaid; notes say what it overrode.
  void takeScriptHeader(const ScriptHeader& header);
  // The stop condition that holds before the next frame; empty: none.
  std::string stopBeforeFrame() const;

  PlayOptions options_;
  bool scripted_ = false;
  std::unique_ptr<StoreLock> lock_;
  // The log's sink and, around it, the digest the state hash reads; both outlive the engine.
  std::ofstream logFile_;
  std::unique_ptr<LogDigest> logDigest_;
  std::unique_ptr<std::ostream> logStream_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Runner> runner_;  // before the engine goes: a window gives back its backend
  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<bot::Autoplayer> bot_;  // --bot
  std::optional<int> botLevels_;          // --bot headless without --seconds or --levels
  std::unique_ptr<InputRecorder> recorder_;  // --record; goes before the engine it listens to
  std::vector<std::string> headerNotes_;      // logged once the log is open
  LevelEndWatcher watcher_;
  std::string stopReason_;
  // A scene load was refused: said on standard error, the run stops (or, with a person at
  // the window, the screen says it until they close it) and ends with status 1.
  bool refused_ = false;
};

// start, step until the run is over, finish: the exit status. A window's run ends the process
// itself (std::_Exit, with the status) once the store, the log and the other files are
// closed, leaving the window's GL driver to the system (Runner::leaveClosingToProcessEnd).
int runPlay(const PlayOptions& options);

}  // namespace sr::app
