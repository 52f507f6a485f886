// The browser build's program: the game in a page. It opens the progress kept in the page's
// storage, boots the build's scenes with the launch theme and hands the frames to the
// browser's animation-frame loop through the web runner (platform/web/). The page reads the
// run back through signrunner_summary_json (the summary the native --summary option writes,
// plus the page's own figures), which page.js offers as window.signrunner.summary(), and finds
// the buttons a finger would tap (signrunner.button(operation)).
#include "app/command_line.h"
#include "app/level_end_watcher.h"
#include "app/run_summary.h"
#include "app/unkept_store.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_settings.h"
#include "game/core/launch_theme.h"
#include "game/register_game_types.h"
#include "platform/web/store/browser_store.h"
#include "platform/web/store/local_storage_area.h"
#include "platform/web/web_runner.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace sr::app {
namespace {

// Where the bundle's packed files appear in the program's file system.
constexpr const char* AssetsFolder = "/assets";

// One play of the page; lives until the page goes (the browser's loop never returns).
struct WebPlay {
  Engine engine{EngineSettings{AssetsFolder, 1}};
  LocalStorageArea storage;
  std::unique_ptr<WebRunner> runner;
  LevelEndWatcher watcher;
  std::string summaryText;  // the last summary handed to the page
};

WebPlay* play = nullptr;

// Shows a start-up failure on the page, where a person sees it, as well as in the console.
EM_JS(void, pageShowFailure, (const char* text), {
  if (Module.signrunnerPage) Module.signrunnerPage.showFailure(UTF8ToString(text));
});

void fail(const std::string& why) {
  play->engine.log().info("web: " + why);
  pageShowFailure(why.c_str());
}

// The page address's "frame-time" (…/index.html?frame-time=0.0166667): a fixed time every
// frame counts, as --dt gives a headless run, or 0 (none asked for, or one that is not a frame
// time, with a log line saying so).
EM_JS(char*, pageFrameTimeText, (), {
  const value = new URLSearchParams(location.search).get('frame-time');
  return value === null ? 0 : allocateUTF8(value);
});

float pageFrameSeconds(Log& log) {
  char* text = pageFrameTimeText();
  if (!text) return 0;
  const std::string given = text;
  std::free(text);
  char* end = nullptr;
  const float seconds = std::strtof(given.c_str(), &end);
  if (given.empty() || *end != '\0' || !Clock::isFrameTime(seconds) || seconds < ShortestFrameSeconds ||
      seconds > Clock::MaxFrameSeconds) {
    log.info("web: the page address's frame-time \"" + given + "\" is not a frame time (seconds from " +
             std::to_string(ShortestFrameSeconds).substr(0, 6) + " to 0.333); frames count the time they take");
    return 0;
  }
  log.info("web: every frame counts " + given + " s (the page address's frame-time)");
  return seconds;
}

void openStore(WebPlay& p) {
  Log& log = p.engine.log();
  std::string error;
  if (auto store = BrowserStore::open(p.storage, BrowserStore::DefaultEntryName, log, &error)) {
    p.engine.setStore(std::move(store));
    return;
  }
  log.info(error + "; playing on with a store in memory, progress will not be kept");
  p.engine.setStore(std::make_unique<UnkeptStore>(log));
}

void runFrame(void*) {
  play->runner->runFrame();
  play->watcher.afterFrame(play->engine);
}

}  // namespace
}  // namespace sr::app

// The run so far as one JSON object: the native summary's fields, and "web" with the page's
// own (paused, the sound's state, frames run, frame times in milliseconds, draw calls, the
// canvas in pixels, the fixed frame time or 0). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* signrunner_summary_json() {
  using namespace sr;
  using namespace sr::app;
  if (!play) return "null";
  nlohmann::json summary = makeRunSummary(play->engine, {play->watcher.wonCount(), play->watcher.failedCount(), 0});
  summary.erase("stateHash");  // a person's play is not a replay: nothing to compare it with
  if (play->runner) {
    const WebFrameStats& stats = play->runner->stats();
    const CanvasPixels pixels = play->runner->canvas().pixels();
    summary["web"] = {{"paused", play->runner->paused()},
                      {"audio", WebAudioOutput::contextState()},
                      {"framesRun", stats.framesRun},
                      {"lastFrameMilliseconds", stats.lastFrameMilliseconds},
                      {"meanFrameMilliseconds", stats.meanFrameMilliseconds},
                      {"drawCalls", stats.drawCallCount},
                      {"canvas", {pixels.width, pixels.height}},
                      {"pixelRatio", play->runner->canvas().pixelRatio()},
                      {"fixedFrameSeconds", play->runner->fixedFrameSeconds()}};
  }
  play->summaryText = summary.dump();
  return play->summaryText.c_str();
}

// Where the topmost visible button bound to `operation` is, in CSS pixels of the page:
// {"left", "top", "width", "height"}, or null when none is showing. The text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* signrunner_button_json(const char* operation) {
  using namespace sr;
  using sr::app::play;
  static std::string text;
  Button* button = play && play->runner ? play->engine.ui().findVisibleButton(operation) : nullptr;
  UiRect* rect = button ? button->object().get<UiRect>() : nullptr;
  if (!rect) return "null";
  const ScreenRect r = rect->screenRect();
  const double ratio = play->runner->canvas().pixelRatio();
  text = nlohmann::json{{"left", r.left / ratio}, {"top", r.top / ratio}, {"width", r.width() / ratio},
                        {"height", r.height() / ratio}}
             .dump();
  return text.c_str();
}

int main() {
  using namespace sr;
  using namespace sr::app;
  play = new WebPlay;  // kept: the browser's loop outlives main
  Engine& engine = play->engine;
  Log& log = engine.log();
  openStore(*play);

  game::registerGameTypes(engine.registry());
  game::GameName theme = game::GameName::Tenvar;
  std::string settingsError;
  if (auto settings = game::readGameSettings(engine.assets(), &settingsError)) theme = settings->theme;
  else log.info("settings: " + settingsError + "; using theme Tenvar");
  game::LaunchTheme::set(engine, theme);

  std::string error;
  if (!engine.scenes().loadBuildList(&error)) {
    fail(error);
    return 1;
  }
  // Opened before the boot scene, so the first layout is for the page's size.
  WebOptions options;
  options.fixedFrameSeconds = pageFrameSeconds(log);
  play->runner = WebRunner::open(engine, options, &error);
  if (!play->runner) {
    fail(error);
    return 1;
  }
  if (!engine.scenes().load(0)) {
    fail("the boot scene (build index 0) cannot be loaded; the console says why");
    return 1;
  }
  // One engine frame per animation frame of the page, at the display's own rate.
  emscripten_set_main_loop_arg(runFrame, nullptr, 0, true);
  return 0;
}
