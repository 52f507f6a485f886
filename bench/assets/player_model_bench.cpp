// The player character model's costs, on the shipped assets: one frame of the character and
// its shadow clones running (animation stage, events none, and the presentation's gathering
// of about 40 renderers per model), and the copies a clone gate makes in one frame.
#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace sr {
namespace {

const std::string Assets = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";
const char* const Template = "templates/player_tenvar.json";

void PlayerModelsRunningFrame(benchmark::State& state) {
  Engine engine(EngineSettings{Assets, 1});
  std::string error;
  Object* prototype = engine.templates().prototype(Template, &error);
  if (!prototype) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int modelCount = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < modelCount; ++i) {
    Object& copy = engine.instantiate(*prototype, Vec3{static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10)}, Quat{});
    animators.push_back(copy.get<Animator>());
  }
  engine.runFrame(1.0f / 60);
  for (Animator* a : animators) a->setBool("Run", true);
  for (int f = 0; f < 30; ++f) engine.runFrame(1.0f / 60);  // past the fade into the run
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * modelCount);
  state.counters["renderers"] = engine.render().drawnRendererCount();
  state.counters["batches"] = engine.render().lastStats().batchCount;
  state.counters["triangles"] = static_cast<double>(engine.render().lastStats().triangleCount);
}
// The character alone, and with the 50 clones of a clone gate.
BENCHMARK(PlayerModelsRunningFrame)->Arg(1)->Arg(51)->Unit(benchmark::kMicrosecond);

void CloneGateCopies(benchmark::State& state) {
  Engine engine(EngineSettings{Assets, 1});
  std::string error;
  Object* prototype = engine.templates().prototype(Template, &error);
  if (!prototype) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<Object*> copies(50);
  for (auto _ : state) {
    for (std::size_t i = 0; i < copies.size(); ++i)
      copies[i] = &engine.instantiate(*prototype, Vec3{0, 0, static_cast<float>(i)}, Quat{});
    state.PauseTiming();
    for (Object* o : copies) engine.world().destroy(*o);
    engine.runFrame(1.0f / 60);  // the destruction happens at the end of the frame
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(copies.size()));
}
BENCHMARK(CloneGateCopies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
