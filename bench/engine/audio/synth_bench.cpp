// The cost of making the shipped clips from their recipes: each recipe read once, then
// synthesised per iteration, so the figure is the synthesiser alone (what a scene load pays
// for a clip's first use). Reported: time per recipe, samples made per second, allocations
// per synthesis (the clip's own buffer and names, and whatever scratch the synthesiser needs).
#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"
#include "engine/runtime/engine.h"
#include "bench/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>


namespace sr {
namespace {

const char* const Recipes[] = {"sounds/music.json", "sounds/gem.json",        "sounds/punch.json",
                               "sounds/whoosh.json", "sounds/gate.json",       "sounds/kick.json",
                               "sounds/click.json",  "sounds/wall_button.json", "sounds/before_kick.json"};
constexpr int RecipeCount = static_cast<int>(sizeof(Recipes) / sizeof(Recipes[0]));

void SynthesizeRecipe(benchmark::State& state) {
  const char* path = Recipes[state.range(0)];
  Engine engine(EngineSettings{SIGNRUNNER_SOURCE_DIR "/assets", 1});
  SoundRecipe recipe;
  std::string error;
  if (!readSoundRecipe(engine.assets(), engine.registry(), path, recipe, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.SetLabel(path);
  long long samples = 0;
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) {
    AudioClip clip = synthesize(recipe, "bench", path);
    samples += clip.frameCount();
    benchmark::DoNotOptimize(clip.samples.data());
  }
  state.SetItemsProcessed(samples);
  state.counters["allocsPerClip"] =
      static_cast<double>(bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(SynthesizeRecipe)->DenseRange(0, RecipeCount - 1)->Unit(benchmark::kMicrosecond);

// All nine in turn: what a level's scene load paid before the first frame.
void SynthesizeEveryShippedRecipe(benchmark::State& state) {
  Engine engine(EngineSettings{SIGNRUNNER_SOURCE_DIR "/assets", 1});
  std::vector<SoundRecipe> recipes(RecipeCount);
  std::string error;
  for (int i = 0; i < RecipeCount; ++i)
    if (!readSoundRecipe(engine.assets(), engine.registry(), Recipes[i], recipes[static_cast<std::size_t>(i)], &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state)
    for (const SoundRecipe& recipe : recipes) {
      AudioClip clip = synthesize(recipe, "bench", "bench");
      benchmark::DoNotOptimize(clip.samples.data());
    }
  state.counters["allocsPerPass"] =
      static_cast<double>(bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(SynthesizeEveryShippedRecipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
