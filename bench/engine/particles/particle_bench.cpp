// The particles' cost: one engine frame (simulation stage and the gathering of quads for the
// renderer) with N looping effects of about 100 living particles each, and the heap
// allocations such a steady frame makes, which should be none.
#include "bench/support/bench_assets.h"
#include "engine/runtime/engine.h"
#include "engine/particles/particle_emitter.h"
#include "bench/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>


namespace sr {
namespace {

// 200 a second living half a second: about 100 alive per effect, rising and fading.
const char* const StreamEffect = R"({"loop": true, "ratePerSecond": 200, "maxParticles": 150,
  "lifetimeSeconds": [0.4, 0.6], "speed": [1, 3], "spreadDegrees": 25, "gravity": 2, "size": 0.2,
  "sizeOverLife": [[0, 0.5], [0.3, 1], [1, 0]], "colorOverLife": [[0, "#ffe080"], [1, "#ff200000"]]})";

void LoopingEffectsFrame(benchmark::State& state) {
  bench::BenchAssets assets;
  assets.write("effects/stream.json", StreamEffect);
  Engine engine(EngineSettings{assets.str(), 1});
  const int effectCount = static_cast<int>(state.range(0));
  for (int i = 0; i < effectCount; ++i) {
    Object& o = engine.world().create("Fx" + std::to_string(i));
    o.setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2 + 5});
    o.add<ParticleEmitter>().setEffect("effects/stream.json");
    o.get<ParticleEmitter>()->play();
  }
  for (int i = 0; i < 120; ++i) engine.runFrame(1.0f / 60);  // to the steady state
  const long before = bench::allocationCount.load();
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.counters["allocationsPerFrame"] =
      static_cast<double>(bench::allocationCount.load() - before) / static_cast<double>(state.iterations());
  state.counters["particles"] = engine.particles().particleCount();
  state.SetItemsProcessed(state.iterations() * engine.particles().particleCount());
}
BENCHMARK(LoopingEffectsFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
