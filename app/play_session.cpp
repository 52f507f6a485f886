#include "app/play_session.h"

#include "app/backends/backend_choice.h"
#include "app/bot/autoplayer.h"
#include "app/input_script.h"
#include "app/refusal_banner.h"
#include "app/run_summary.h"
#include "app/unkept_store.h"
#include "engine/core/type_registry.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_types.h"
#include "engine/ui/ui_system.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_location.h"
#include "game/core/game_settings.h"
#include "game/core/launch_theme.h"
#include "game/register_game_types.h"
#include "platform/runner/first_frame_mark.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#ifndef SIGNRUNNER_DEFAULT_ASSETS
#define SIGNRUNNER_DEFAULT_ASSETS "assets"
#endif

namespace sr::app {
namespace {

std::string assetsFolder() {
  const char* fromEnvironment = std::getenv("SIGNRUNNER_ASSETS");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : SIGNRUNNER_DEFAULT_ASSETS;
}

// The file can be created or replaced: its folder exists and it is not itself a folder.
bool writableFilePath(const std::string& path, std::string* why) {
  std::error_code ec;
  const std::filesystem::path file(path);
  if (std::filesystem::is_directory(file, ec)) {
    *why = "it is a folder";
    return false;
  }
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    *why = "no folder \"" + folder.string() + "\"";
    return false;
  }
  return true;
}

std::optional<InputScript> readScript(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "--input: cannot read \"" + path + "\"";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto script = parseInputScript(text.str(), path, error);
  if (!script) return std::nullopt;
  // Every type is known before the first frame, so a button line naming an operation that
  // none offers is a typo, refused now rather than skipped at its time.
  TypeRegistry registry;
  registerEngineTypes(registry);
  game::registerGameTypes(registry);
  if (!checkButtonOperations(script->events, registry, path, error)) return std::nullopt;
  return script;
}

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

PlaySession::PlaySession(const PlayOptions& options) : options_(options) {}

PlaySession::~PlaySession() = default;

std::unique_ptr<PlaySession> PlaySession::start(const PlayOptions& options, int* status) {
  InputScript script;
  if (options.inputPath) {
    std::string error;
    auto read = readScript(*options.inputPath, &error);
    if (!read) {
      std::cerr << "signrunner: " << error << "\n";
      *status = 2;
      return nullptr;
    }
    script = std::move(*read);
  }
  std::unique_ptr<PlaySession> session(new PlaySession(options));
  session->takeScriptHeader(script.header);
  *status = session->setUp(std::move(script));
  if (*status != 0) return nullptr;
  return session;
}

void PlaySession::takeScriptHeader(const ScriptHeader& header) {
  auto note = [&](const std::string& option, const std::string& given, const std::string& scripts) {
    headerNotes_.push_back("input: " + option + " " + given + " is given; the script's " + scripts + " is not used");
  };
  if (header.seed) {
    if (!options_.seedGiven) options_.seed = *header.seed;
    else if (options_.seed != *header.seed)
      note("--seed", std::to_string(options_.seed), "seed " + std::to_string(*header.seed));
  }
  if (header.theme) {
    if (!options_.theme) options_.theme = header.theme;
    else if (*options_.theme != *header.theme)
      note("--theme", game::gameNameText(*options_.theme), std::string("theme ") + game::gameNameText(*header.theme));
  }
  if (header.frameSeconds) {
    if (!options_.frameSecondsGiven) options_.frameSeconds = *header.frameSeconds;
    else if (options_.frameSeconds != *header.frameSeconds)
      note("--dt", exactText(options_.frameSeconds), "frame-time " + exactText(*header.frameSeconds));
  }
}

int PlaySession::setUp(InputScript script) {
  scripted_ = !script.events.empty();
  // Output files are written during and after the run; a path that cannot be written is a bad
  // value, refused before anything starts rather than after a whole run.
  for (const auto& [option, path] :
       {std::pair{"--log", options_.logPath}, std::pair{"--summary", options_.summaryPath},
        std::pair{"--record", options_.recordPath}}) {
    if (!path) continue;
    std::string why;
    if (!writableFilePath(*path, &why)) {
      std::cerr << "signrunner: " << option << ": cannot write \"" << *path << "\": " << why << "\n";
      return 2;
    }
  }

  // Asked for by whoever times the start (bench/start_figures.sh); refused like the files above.
  std::string markError;
  std::optional<FirstFrameMark> firstFrameMark = FirstFrameMark::fromEnvironment(&markError);
  if (!firstFrameMark) {
    std::cerr << "signrunner: " << markError << "\n";
    return 2;
  }

  std::string backendError;
  std::unique_ptr<BackendChoice> backend = chooseBackend(options_, &backendError);
  if (!backend) {
    std::cerr << "signrunner: " << backendError << "\n";
    return 2;
  }

  const std::string storePath = options_.storePath ? *options_.storePath : defaultStorePath();
  StoreLock::Outcome outcome;
  std::string lockError;
  lock_ = StoreLock::tryLock(storePath, outcome, &lockError);
  if (outcome == StoreLock::Outcome::InUse) {
    std::cerr << "signrunner: the store \"" << storePath << "\" is in use by another running game\n";
    return 1;
  }
  if (!lock_) {
    std::cerr << "signrunner: cannot lock the store: " << lockError << "\n";
    return 1;
  }

  if (options_.recordPath) {
    std::string recordError;
    recorder_ = InputRecorder::create(*options_.recordPath, &recordError);
    if (!recorder_) {
      std::cerr << "signrunner: --record: " << recordError << "\n";
      return 2;
    }
  }

  if (options_.logPath) {
    logFile_.open(*options_.logPath, std::ios::out | std::ios::trunc);
    if (!logFile_) {
      std::cerr << "signrunner: --log: cannot open \"" << *options_.logPath << "\" for writing\n";
      return 2;
    }
  }
  logDigest_ = std::make_unique<LogDigest>(options_.logPath ? static_cast<std::ostream&>(logFile_) : std::cout);
  logStream_ = std::make_unique<std::ostream>(logDigest_.get());
  engine_ = std::make_unique<Engine>(EngineSettings{assetsFolder(), options_.seed});
  Log& log = engine_->log();
  log.useStream(*logStream_);
  log.setTracing(options_.trace);
  for (const std::string& note : headerNotes_) log.info(note);

  std::string storeError;
  if (auto store = SqliteStore::open(storePath, log, &storeError)) {
    engine_->setStore(std::move(store));
  } else {
    // The store's own messages already name their subsystem.
    const bool named = storeError.rfind("store: ", 0) == 0;
    log.info((named ? "" : "store: ") + storeError + "; playing on with a store in memory, progress will not be kept");
    engine_->setStore(std::make_unique<UnkeptStore>(log));
  }

  game::registerGameTypes(engine_->registry());
  game::GameName theme = game::GameName::Tenvar;
  std::string settingsError;
  if (auto settings = game::readGameSettings(engine_->assets(), &settingsError)) theme = settings->theme;
  else log.info("settings: " + settingsError + "; using theme Tenvar");
  if (options_.theme) theme = *options_.theme;
  game::LaunchTheme::set(*engine_, theme);

  std::string buildError;
  if (!engine_->scenes().loadBuildList(&buildError)) {
    std::cerr << "signrunner: " << buildError << "\n";
    return 1;
  }
  std::string runnerError;
  runner_ = backend->open(*engine_, &runnerError);
  if (!runner_) {
    std::cerr << "signrunner: " << runnerError << "\n";
    return 1;
  }
  runner_->markFirstFrame(std::move(*firstFrameMark));
  // A recorded run replays on the screen and at the frame times it was recorded with; a
  // window keeps its own of both, and --dt its fixed frame time.
  if (!runner_->personAtIt() && script.header.screenWidth)
    engine_->screen().setSize(*script.header.screenWidth, *script.header.screenHeight);
  if (!script.frameTimes.empty()) {
    if (options_.frameSecondsGiven) {
      log.info("input: --dt is given; the script's recorded frame times are not used");
      script.frameTimes = {};
    } else if (!runner_->useFrameTimes(script.frameTimes)) {
      log.info(std::string(runner_->name()) + ": plays at its own frame time; the script's recorded frame times are not used");
      script.frameTimes = {};
    }
  }
  player_ = std::make_unique<ScriptPlayer>(*engine_, runner_->pointerQueue(), script);
  if (options_.bot) {
    bot_ = std::make_unique<bot::Autoplayer>(*engine_, runner_->pointerQueue());
    // Headless, with no other end given, the autoplayer plays as many levels as the build
    // ships (from the stored one on), then stops.
    if (!options_.seconds && !options_.levelCount && !runner_->personAtIt())
      botLevels_ = std::max(1, engine_->scenes().sceneCount() - 1);
    log.info(botLevels_ ? "bot: the autoplayer plays " + std::to_string(*botLevels_) + " levels"
                        : std::string("bot: the autoplayer plays"));
  }
  if (recorder_) {
    recorder_->start(*engine_, {options_.seed, game::gameNameText(theme), options_.frameSeconds});
    player_->recordInto(recorder_.get());
    runner_->recordInto(recorder_.get());
  }

  // The state hash reads the log from here on: what set-up printed names files and the
  // backend, which another machine or build would print otherwise.
  logDigest_->setHashing(true);
  if (!engine_->scenes().load(0)) {
    std::cerr << "signrunner: the boot scene (build index 0) was refused: " << engine_->scenes().lastRefusal() << "\n";
    return 1;
  }
  return 0;
}

std::string PlaySession::stopBeforeFrame() const {
  const double now = engine_->clock().gameTime();
  // Frame times add up in 32-bit float, so the clock reaches S within rounding: the run
  // stops at the frame end nearest to S rather than one frame past it.
  if (options_.seconds && now >= *options_.seconds - 0.5 * options_.frameSeconds)
    return "--seconds " + seconds(*options_.seconds) + " reached";
  // The levels to end: --levels, or the autoplayer's own count (set only without --levels).
  const std::optional<int> levels = options_.levelCount ? options_.levelCount : botLevels_;
  // A run that counts levels waits for the last level's end to play out (the end-level panel
  // banks the gems, then offers the next level), so the bank and the store hold it too.
  if (levels && watcher_.endedCount() >= *levels &&
      (engine_->ui().findVisibleButton("NextLevel") || engine_->ui().findVisibleButton("Replay"))) {
    const std::string ended = " (" + std::to_string(watcher_.wonCount()) + " won, " +
                              std::to_string(watcher_.failedCount()) + " failed)";
    return (options_.levelCount ? "--levels " + std::to_string(*levels) + " reached"
                                : "the autoplayer ended the build's " + std::to_string(*levels) + " levels") +
           ended;
  }
  if (!options_.seconds && !runner_->personAtIt()) {  // a person stops when they want
    // The autoplayer answers every wait itself.
    if (!options_.levelCount && !bot_ && player_->finished(now) && watcher_.gameWaits())
      return scripted_ ? "the game waits for a button and the input script is used up"
                       : "the game waits for a tap and there is no input script (see signrunner --help)";
    // Also with --levels: a level that cannot end (no script to play it, a rig that stops
    // at the track's end) would otherwise run for ever. The autoplayer ends its levels, so
    // its run may take that long for each level it is to end.
    const double limit = bot_ && levels ? DefaultLimitSeconds * std::max(1, *levels) : DefaultLimitSeconds;
    if (now >= limit - 1e-9)
      return seconds(limit) + " s of game time without --seconds" +
             (options_.levelCount ? " before --levels " + std::to_string(*options_.levelCount) + " was reached"
              : botLevels_        ? " before the build's " + std::to_string(*botLevels_) + " levels had ended"
                                  : std::string(" or --levels"));
  }
  return "";
}

bool PlaySession::step() {
  if (!stopReason_.empty()) return false;
  stopReason_ = stopBeforeFrame();
  if (!stopReason_.empty()) return false;
  player_->beforeFrame();
  if (bot_) bot_->beforeFrame();
  if (!runner_->runFrame()) {  // the backend ended the run: a window closed, Escape
    stopReason_ = runner_->stopReason();
    return false;
  }
  if (recorder_) recorder_->afterFrame();
  watcher_.afterFrame(*engine_);
  if (!refused_ && engine_->scenes().refusalCount() > 0) {
    // The game asked for a scene it cannot have and stays where it was: a script or CI must
    // learn it from the status, a person from the screen.
    refused_ = true;
    const std::string& why = engine_->scenes().lastRefusal();
    std::cerr << "signrunner: a scene was refused: " << why << "\n";
    if (!runner_->personAtIt()) {
      stopReason_ = "a scene was refused: " + why;
      return false;
    }
    showRefusalBanner(*engine_, why);  // until the person closes the window
  }
  return true;
}

int PlaySession::finish() {
  logDigest_->setHashing(false);
  const Fnv1a logLines = logDigest_->hash();
  engine_->log().info(std::string(runner_->name()) + ": stopped after " +
                      std::to_string(engine_->clock().frameCount()) + " frames: " + stopReason_);
  int status = refused_ ? 1 : 0;
  if (runner_->failed()) {
    std::cerr << "signrunner: " << stopReason_ << "\n";
    status = 1;
  }
  if (recorder_) {
    runner_->recordInto(nullptr);
    std::string error;
    if (!recorder_->close(&error)) {
      std::cerr << "signrunner: --record: " << error << "\n";
      status = 1;
    }
  }
  if (!options_.summaryPath) return status;
  std::string error;
  const RunFacts facts{watcher_.wonCount(), watcher_.failedCount(), stateHash(*engine_, logLines), stopReason_};
  if (!writeRunSummary(makeRunSummary(*engine_, facts), *options_.summaryPath, &error)) {
    std::cerr << "signrunner: --summary: " << error << "\n";
    return 1;
  }
  return status;
}

int runPlay(const PlayOptions& options) {
  int status = 0;
  std::unique_ptr<PlaySession> session = PlaySession::start(options, &status);
  if (!session) return status;
  while (session->step()) {
  }
  status = session->finish();
  const bool endHere = session->leaveClosingToProcessEnd();
  session.reset();  // the store, the lock and the log file close here
  if (endHere) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace sr::app
