// The player character's costs with its clones, on the shipped model: an encounter's slow
// motion switched on and off (the character, the runner and every clone's animator), and a
// frame of running in which every clone copies the character's rotation after the update.
#include "engine/runtime/engine.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"
#include "game/player/player.h"
#include "game/player/player_clone.h"
#include "game/register_game_types.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace sr {
namespace {

const std::string Assets = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";

// The managers (game manager, time scaler), a container with its runner, the character on
// the model and `cloneCount` clones under the agent parent.
struct Rig {
  explicit Rig(int cloneCount) {
    engine.log().useStream(discard);
    game::registerGameTypes(engine.registry());
    std::string error;
    Object* model = engine.templates().prototype("templates/player_tenvar.json", &error);
    if (!model) {
      failure = error;
      return;
    }
    Object& managers = engine.world().create("Managers");
    managers.add<game::GameManager>();
    managers.add<game::TimeScaler>();
    Object& container = engine.world().create("Container");
    container.add<game::RunnerAutoMove>();
    Object& agents = engine.world().create("Agents", &container);
    container.add<game::MainContainer>().agentParent = &agents;
    Object& character = engine.instantiate(*model, &container);
    character.add<game::Player>().animator = character.get<Animator>();
    for (int i = 0; i < cloneCount; ++i) {
      Object& clone = engine.instantiate(*model, &agents);
      clone.setLocalPosition({static_cast<float>(i % 10) - 4.5f, 0, -1.0f - static_cast<float>(i / 10)});
      clone.add<game::PlayerClone>().animator = clone.get<Animator>();
    }
    engine.runFrame(1.0f / 60);
  }
  std::ostringstream discard;  // before the engine, whose log writes to it until the end
  Engine engine{EngineSettings{Assets, 1}};
  std::string failure;
};

void SlowMotionOnAndOff(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  if (!rig.failure.empty()) {
    state.SkipWithError(rig.failure.c_str());
    return;
  }
  game::TimeScaler& scaler = *game::TimeScaler::instance(rig.engine);
  for (auto _ : state) {
    scaler.scaleDown();
    scaler.scaleUp();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(SlowMotionOnAndOff)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void SpinningFrameWithClones(benchmark::State& state) {
  Rig rig(static_cast<int>(state.range(0)));
  if (!rig.failure.empty()) {
    state.SkipWithError(rig.failure.c_str());
    return;
  }
  game::Player& player = *game::Player::instance(rig.engine);
  player.runAnimation();
  player.turnadoAnimation();  // the spin on, so every clone's copy changes every frame
  for (int f = 0; f < 30; ++f) rig.engine.runFrame(1.0f / 60);
  for (auto _ : state) rig.engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SpinningFrameWithClones)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
