// The level flow's own costs on the build's real scenes, headless, with the store in memory
// (its disk cost is store_bench's): loading a level scene as a replay does, the next-level
// step (pick, store, load), and one frame of a level waiting for its first tap. A replay or a
// next level stalls one frame by the load figure; the idle frame is the floor every later
// level frame builds on.
#include <benchmark/benchmark.h>

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/register_game_types.h"
#include "platform/headless/headless_runner.h"

#include <memory>
#include <sstream>

namespace {

struct BootedGame {
  BootedGame() : engine(sr::EngineSettings{std::string(SIGNRUNNER_SOURCE_DIR) + "/assets", 1}), runner(engine) {
    engine.log().useStream(sink);
    sr::game::registerGameTypes(engine.registry());
    ok = engine.scenes().loadBuildList() && engine.scenes().load(0);
    runner.runFrames(2);  // the loader opens the first level, which then runs its first frame
    ok = ok && sr::game::GameManager::instance(engine) != nullptr;
  }
  std::ostringstream sink;
  sr::Engine engine;
  sr::HeadlessRunner runner;
  bool ok = false;
};

void replayLoad(benchmark::State& state) {
  BootedGame game;
  if (!game.ok) {
    state.SkipWithError("the build's boot scene did not open a level");
    return;
  }
  for (auto _ : state) {
    sr::game::GameManager::instance(game.engine)->replay();  // outside a frame: loads at once
    game.runner.runFrames(1);                                  // its first-frame hooks
  }
}
BENCHMARK(replayLoad)->Unit(benchmark::kMicrosecond);

void nextLevel(benchmark::State& state) {
  BootedGame game;
  if (!game.ok) {
    state.SkipWithError("the build's boot scene did not open a level");
    return;
  }
  for (auto _ : state) {
    sr::game::GameManager::instance(game.engine)->nextLevel();
    game.runner.runFrames(1);
  }
}
BENCHMARK(nextLevel)->Unit(benchmark::kMicrosecond);

void waitingLevelFrame(benchmark::State& state) {
  BootedGame game;
  if (!game.ok) {
    state.SkipWithError("the build's boot scene did not open a level");
    return;
  }
  for (auto _ : state) game.runner.runFrames(1);
}
BENCHMARK(waitingLevelFrame)->Unit(benchmark::kNanosecond);

}  // namespace
