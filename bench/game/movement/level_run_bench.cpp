// Level 1 as the game ships it: loading the level scene (about 280 renderers in 18 city
// blocks, the road, the canal, the character model, the HUD), and a frame of the run while a
// finger steers left and right: the runner, the steering and the character's turn, the
// character's animation, the camera rig and the presentation's gathering of the batches.
#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/register_game_types.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace sr {
namespace {

const std::string Assets = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";
constexpr int LevelOneIndex = 1;
constexpr float FrameSeconds = 1.0f / 60;
constexpr float TrackRestartZ = 350;  // metres; the track ends at 400

struct Game {
  Game() {
    engine.log().useStream(discard);
    game::registerGameTypes(engine.registry());
    if (!engine.scenes().loadBuildList(&failure)) return;
    if (!engine.scenes().load(LevelOneIndex)) failure = "level 1 was refused; the log says why";
    engine.runFrame(FrameSeconds);
  }
  std::ostringstream discard;  // before the engine, whose log writes to it until the end
  Engine engine{EngineSettings{Assets, 1}};
  std::string failure;
};

void LevelOneLoad(benchmark::State& state) {
  Game game;
  if (!game.failure.empty()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  for (auto _ : state) {
    game.engine.scenes().load(LevelOneIndex);
    game.engine.runFrame(FrameSeconds);  // the load is applied at the end of this frame
  }
  state.counters["renderers"] = game.engine.render().drawnRendererCount();
}
BENCHMARK(LevelOneLoad)->Unit(benchmark::kMillisecond);

void LevelOneRunningFrame(benchmark::State& state) {
  Game game;
  if (!game.failure.empty()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  Engine& engine = game.engine;
  game::GameManager::instance(engine)->onStartGamePanelClicked();
  // A finger held on the screen sweeping 8 pixels a frame, turning every 60 frames: the
  // steering, the turn and the camera change every frame.
  engine.pointer().setPointer(true, {540, 1300});
  engine.runFrame(FrameSeconds);
  Object& container = game::MainContainer::instance(engine)->object();
  float x = 540, step = 8;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) step = -step;
    // Back to the start before the track end stops the run, so every frame runs.
    if (container.position().z > TrackRestartZ) container.setPosition({0, 0, 0});
    x += step;
    engine.pointer().setPointer(true, {x, 1300});
    engine.runFrame(FrameSeconds);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["drawCalls"] = engine.render().lastStats().batchCount;
}
BENCHMARK(LevelOneRunningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
