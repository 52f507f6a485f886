// Reading the shipped state machines (the player's is 124 KB of key numbers): through a JSON
// document and its tree, as a refusal is read, against straight from the text, as a load reads
// them; time and allocations per read.
#include "bench/support/allocation_counter.h"
#include "engine/animation/animation_controller_direct_reader.h"
#include "engine/animation/animation_controller_reader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Both benchmarks take state.range(0) as an index into this table, load that file's text before
// timing starts, read it once per iteration, and leave the figures to finish(). The table's order
// and length are tied to the registrations at the end.
const char* const shippedMachines[] = {"animations/player.json", "animations/enemy.json", "animations/final_enemy.json"};

// Binary mode keeps the bytes as stored, so text.size() is the file's real size in the throughput
// figure. A file that cannot be opened gives an empty string.
std::string shippedText(std::int64_t index) {
  std::ifstream file(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/" + shippedMachines[index], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The counter's growth since allocationsBefore is averaged over the iterations: 5,000 allocations
// in 100 reads report 50.
void finish(benchmark::State& state, const std::string& text, long long allocationsBefore) {
  state.SetLabel(shippedMachines[state.range(0)]);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["allocs_per_read"] =
      static_cast<double>(sr::bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
}

void controllerReadThroughDocument(benchmark::State& state) {
  const std::string text = shippedText(state.range(0));
  std::string error;
  // Taken after the text is loaded, which keeps the file read's own allocations out of the count.
  const long long allocationsBefore = sr::bench::allocationCount.load();
  for (auto _ : state) {
    std::optional<sr::JsonDocument> document = sr::JsonDocument::parse(text, "machine.json", &error);
    auto controller = sr::readAnimationController(*document, shippedMachines[state.range(0)], error);
    if (!controller) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(controller);
  }
  finish(state, text, allocationsBefore);
}

void controllerReadDirect(benchmark::State& state) {
  const std::string text = shippedText(state.range(0));
  const long long allocationsBefore = sr::bench::allocationCount.load();
  for (auto _ : state) {
    // A new controller each pass makes every read pay for its own storage, as the document path
    // does.
    sr::AnimationController controller;
    if (!sr::readAnimationControllerDirect(text, controller)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(controller);
  }
  finish(state, text, allocationsBefore);
}

}  // namespace

// DenseRange includes both ends, so 0, 1 and 2 cover the three table entries.
BENCHMARK(controllerReadThroughDocument)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(controllerReadDirect)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
