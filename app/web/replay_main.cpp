// The state-hash replay, compiled by the browser build's toolchain and run under Node: a
// scripted headless run of the game, set up and stepped as a headless `signrunner` play is
// (app/play_session.cpp), that prints the run's state hash. ./test runs the same script
// through the native executable and compares the two: the WebAssembly build must compute
// the same game, to the bit.
//
//   node signrunner_replay.js ASSETS SCRIPT SECONDS GEMS
//
// The store starts holding GEMS in "GAmount" (as `signrunner store set GAmount GEMS` does
// for the native run) and lives in memory. Output: the summary's JSON on one line.
#include "app/backends/backend_choice.h"
#include "app/input_script.h"
#include "app/level_end_watcher.h"
#include "app/log_digest.h"
#include "app/run_summary.h"
#include "app/script_player.h"
#include "app/state_hash.h"
#include "app/unkept_store.h"
#include "engine/runtime/engine.h"
#include "game/core/game_settings.h"
#include "game/core/launch_theme.h"
#include "game/register_game_types.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  using namespace sr;
  using namespace sr::app;
  if (argc != 5) {
    std::cerr << "usage: signrunner_replay ASSETS SCRIPT SECONDS GEMS\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = parseInputScript(text.str(), argv[2], &error);
  if (!in || !script) {
    std::cerr << "signrunner_replay: " << (in ? error : std::string("cannot read ") + argv[2]) << "\n";
    return 2;
  }
  PlayOptions options;
  options.seconds = std::stod(argv[3]);
  options.trace = true;
  options.headless = true;

  // The same order as a play's set-up; only the store differs (in memory, primed quietly).
  std::ostringstream discard;  // the log as the native run's --log file would hold it
  LogDigest digest(discard);
  std::ostream logStream(&digest);
  Engine engine(EngineSettings{argv[1], options.seed});
  Log& log = engine.log();
  log.useStream(logStream);
  auto store = std::make_unique<UnkeptStore>(log);
  store->setInt("GAmount", std::stoi(argv[4]));
  engine.setStore(std::move(store));
  log.setTracing(options.trace);

  game::registerGameTypes(engine.registry());
  game::GameName theme = game::GameName::Tenvar;
  if (auto settings = game::readGameSettings(engine.assets(), &error)) theme = settings->theme;
  game::LaunchTheme::set(engine, theme);
  if (!engine.scenes().loadBuildList(&error)) {
    std::cerr << "signrunner_replay: " << error << "\n";
    return 1;
  }
  std::unique_ptr<Runner> runner = openHeadless(engine, options, "");
  ScriptPlayer player(engine, runner->pointerQueue(), *script);
  digest.setHashing(true);
  if (!engine.scenes().load(0)) {
    std::cerr << "signrunner_replay: the boot scene cannot be loaded:\n" << discard.str();
    return 1;
  }

  LevelEndWatcher watcher;
  while (engine.clock().gameTime() < *options.seconds - 0.5 * options.frameSeconds) {
    player.beforeFrame();
    runner->runFrame();
    watcher.afterFrame(engine);
  }
  digest.setHashing(false);
  const RunFacts facts{watcher.wonCount(), watcher.failedCount(), stateHash(engine, digest.hash())};
  std::cout << makeRunSummary(engine, facts).dump() << "\n";
  return 0;
}
