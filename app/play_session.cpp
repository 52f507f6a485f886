#include "app/play_session.h"

#include "app/input_script.h"
#include "app/level_end_watcher.h"
#include "app/run_summary.h"
#include "app/script_player.h"
#include "app/store_lock.h"
#include "app/unkept_store.h"
#include "engine/runtime/engine.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_location.h"
#include "game/core/game_settings.h"
#include "game/core/launch_theme.h"
#include "game/register_game_types.h"
#include "platform/headless/headless_runner.h"
#ifdef SIGNRUNNER_HAS_DESKTOP
#include "platform/desktop/desktop_runner.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#ifndef SIGNRUNNER_DEFAULT_ASSETS
#define SIGNRUNNER_DEFAULT_ASSETS "assets"
#endif

namespace sr::app {
namespace {

#ifdef SIGNRUNNER_HAS_DESKTOP
using DesktopOptionsOrNothing = DesktopOptions;
#else
struct DesktopOptionsOrNothing {};
#endif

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

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

std::optional<std::vector<InputEvent>> readScript(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "--input: cannot read \"" + path + "\"";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseInputScript(text.str(), path, error);
}

// The window's options from the command line. False (with `error`) for a bad --size or
// --screenshot, or when this build has no window to take them.
bool windowOptions(const PlayOptions& options, DesktopOptionsOrNothing* out, std::string* error) {
#ifdef SIGNRUNNER_HAS_DESKTOP
  if (options.windowSize) {
    auto size = parseWindowSize(*options.windowSize, error);
    if (!size) return false;
    out->windowSize = *size;
  }
  for (const std::string& text : options.screenshots) {
    auto request = parseScreenshotRequest(text, error);
    if (!request) return false;
    out->screenshots.push_back(*request);
  }
  // A scripted or photographed run keeps the fixed frame time, so it plays as it would
  // headless; a person's play runs at the real frame time.
  if (options.frameSecondsGiven || options.inputPath || !options.screenshots.empty())
    out->fixedFrameSeconds = options.frameSeconds;
  return true;
#else
  (void)out;
  if (!options.windowSize && options.screenshots.empty()) return true;
  *error = std::string(options.windowSize ? "--size" : "--screenshot") +
           ": this build has no window (it was built without SDL2; run tools/install_deps.sh desktop and build again)";
  return false;
#endif
}

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

int runHeadlessPlay(const PlayOptions& options) {
  std::vector<InputEvent> script;
  if (options.inputPath) {
    std::string error;
    auto events = readScript(*options.inputPath, &error);
    if (!events) {
      std::cerr << "signrunner: " << error << "\n";
      return 2;
    }
    script = std::move(*events);
  }
  // Output files are written during and after the run; a path that cannot be written is a bad
  // value, refused before anything starts rather than after a whole run.
  for (const auto& [option, path] : {std::pair{"--log", options.logPath}, std::pair{"--summary", options.summaryPath}}) {
    if (!path) continue;
    std::string why;
    if (!writableFilePath(*path, &why)) {
      std::cerr << "signrunner: " << option << ": cannot write \"" << *path << "\": " << why << "\n";
      return 2;
    }
  }

  DesktopOptionsOrNothing window;
  if (std::string error; !windowOptions(options, &window, &error)) {
    std::cerr << "signrunner: " << error << "\n";
    return 2;
  }

  const std::string storePath = options.storePath ? *options.storePath : defaultStorePath();
  StoreLock::Outcome outcome;
  std::string lockError;
  auto lock = StoreLock::tryLock(storePath, outcome, &lockError);
  if (outcome == StoreLock::Outcome::InUse) {
    std::cerr << "signrunner: the store \"" << storePath << "\" is in use by another running game\n";
    return 1;
  }
  if (!lock) {
    std::cerr << "signrunner: cannot lock the store: " << lockError << "\n";
    return 1;
  }

  Engine engine(EngineSettings{assetsFolder(), options.seed});
  Log& log = engine.log();
  if (options.logPath && !log.openFile(*options.logPath)) {
    std::cerr << "signrunner: --log: cannot open \"" << *options.logPath << "\" for writing\n";
    return 2;
  }
  log.setTracing(options.trace);

  std::string storeError;
  if (auto store = SqliteStore::open(storePath, log, &storeError)) {
    engine.setStore(std::move(store));
  } else {
    // The store's own messages already name their subsystem.
    const bool named = storeError.rfind("store: ", 0) == 0;
    log.info((named ? "" : "store: ") + storeError + "; playing on with a store in memory, progress will not be kept");
    engine.setStore(std::make_unique<UnkeptStore>(log));
  }

  game::registerGameTypes(engine.registry());
  game::GameName theme = game::GameName::Tenvar;
  std::string settingsError;
  if (auto settings = game::readGameSettings(engine.assets(), &settingsError)) theme = settings->theme;
  else log.info("settings: " + settingsError + "; using theme Tenvar");
  if (options.theme) theme = *options.theme;
  game::LaunchTheme::set(engine, theme);

#ifdef SIGNRUNNER_HAS_DESKTOP
  const bool windowed = !options.headless && hasDisplay();
#else
  const bool windowed = false;
#endif
  if (!options.headless && !windowed) {
    if (!hasDisplay()) log.info("headless: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
    else log.info("headless: this build has no window (built without SDL2); running headless");
  }
  if (options.bot) log.info("bot: the autoplayer is not there yet; playing on without it");

  std::string buildError;
  if (!engine.scenes().loadBuildList(&buildError)) {
    std::cerr << "signrunner: " << buildError << "\n";
    return 1;
  }

  HeadlessRunner runner(engine, options.frameSeconds);
  PointerScheduler* pointer = &runner;
#ifdef SIGNRUNNER_HAS_DESKTOP
  // Opened before the boot scene, so the first layout is for the window's size.
  std::unique_ptr<DesktopRunner> desktop;
  if (windowed) {
    std::string error;
    desktop = DesktopRunner::open(engine, window, &error);
    if (!desktop) {
      std::cerr << "signrunner: " << error << "\n";
      return 1;
    }
    pointer = desktop.get();
  }
#endif
  ScriptPlayer player(engine, *pointer, script);

  if (!engine.scenes().load(0)) {
    std::cerr << "signrunner: the boot scene (build index 0) cannot be loaded; the log says why\n";
    return 1;
  }

  LevelEndWatcher watcher;
  std::string reason;
  const bool unlimited = !options.seconds && !options.levelCount;
  while (true) {
    const double now = engine.clock().gameTime();
    // Frame times add up in 32-bit float, so the clock reaches S within rounding: the run
    // stops at the frame end nearest to S rather than one frame past it.
    if (options.seconds && now >= *options.seconds - 0.5 * options.frameSeconds) {
      reason = "--seconds " + seconds(*options.seconds) + " reached";
      break;
    }
    if (options.levelCount && watcher.endedCount() >= *options.levelCount) {
      reason = "--levels " + std::to_string(*options.levelCount) + " reached (" +
               std::to_string(watcher.wonCount()) + " won, " + std::to_string(watcher.failedCount()) + " failed)";
      break;
    }
    if (unlimited && !windowed) {  // a person at a window stops when they want
      if (player.finished(now) && watcher.gameWaits()) {
        reason = script.empty() ? "the game waits for a tap and there is no input script (see signrunner --help)"
                                : "the game waits for a button and the input script is used up";
        break;
      }
      if (now >= DefaultLimitSeconds - 1e-9) {
        reason = seconds(DefaultLimitSeconds) + " s of game time without --seconds or --levels";
        break;
      }
    }
    player.beforeFrame();
#ifdef SIGNRUNNER_HAS_DESKTOP
    if (desktop && !desktop->runFrame()) {  // closed, or Escape
      reason = desktop->stopReason();
      break;
    }
#endif
    if (!windowed) runner.runFrames(1);
    watcher.afterFrame(engine);
  }
  log.info(std::string(windowed ? "desktop" : "headless") + ": stopped after " +
           std::to_string(engine.clock().frameCount()) + " frames: " + reason);

  int status = 0;
  if (options.summaryPath) {
    std::string error;
    if (!writeRunSummary(makeRunSummary(engine, {watcher.wonCount(), watcher.failedCount()}), *options.summaryPath,
                         &error)) {
      std::cerr << "signrunner: --summary: " << error << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace sr::app
