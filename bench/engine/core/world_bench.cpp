// The core's costs: template copies made and destroyed in bulk, and one frame of many
// components with trivial or transform-touching per-frame work, at 1,000, 10,000 and
// 100,000 objects, so that the cost per object can be compared across sizes (it should not
// grow with the count). Movers are measured as roots and as children of one parent, as a
// level has them.
#include "bench/support/bench_assets.h"
#include "engine/runtime/engine.h"
#include "bench/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>


namespace sr {
namespace {

class Accumulator : public Component {
 public:
  static constexpr const char* TypeName = "Accumulator";
  void update() override { total += engine().clock().deltaTime(); }
  float total = 0;
};

class ZMover : public Component {
 public:
  static constexpr const char* TypeName = "ZMover";
  void update() override {
    Object& o = object();
    o.setLocalPosition(o.localPosition() + Vec3{0, 0, 0.1f});
    lastZ = o.position().z;
  }
  float lastZ = 0;
};

// A root with two children, each with one child, all with their own positions.
const char* const FiveObjectTemplate = R"({
  "name": "Root", "position": [0, 0, 1],
  "children": [
    {"name": "A", "position": [1, 0, 0], "children": [{"name": "A1", "position": [0, 1, 0]}]},
    {"name": "B", "position": [-1, 0, 0], "children": [{"name": "B1", "position": [0, -1, 0]}]}]})";

void TemplateCopiesMadeAndDestroyed(benchmark::State& state) {
  bench::BenchAssets assets;
  assets.write("templates/five.json", FiveObjectTemplate);
  Engine engine(EngineSettings{assets.str(), 1});
  std::string error;
  Object* prototype = engine.templates().prototype("templates/five.json", &error);
  if (!prototype) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int copyCount = static_cast<int>(state.range(0));
  std::vector<Object*> copies(static_cast<std::size_t>(copyCount));
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) {
    for (int i = 0; i < copyCount; ++i)
      copies[static_cast<std::size_t>(i)] = &engine.instantiate(*prototype, Vec3{0, 0, static_cast<float>(i)}, Quat{});
    for (Object* o : copies) engine.world().destroy(*o);
    engine.runFrame(1.0f / 60);  // the destruction happens at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * copyCount);
  state.counters["allocs_per_copy"] =
      static_cast<double>(bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations() * copyCount);
}
BENCHMARK(TemplateCopiesMadeAndDestroyed)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame of `count` objects with one C each, as roots or all under one parent. Reported:
// time per frame, per object (per_object), and allocations per frame.
template <class C>
void FrameOfComponents(benchmark::State& state, bool underOneParent) {
  Engine engine(EngineSettings{".", 1});
  const int count = static_cast<int>(state.range(0));
  Object* parent = underOneParent ? &engine.world().create("Parent") : nullptr;
  for (int i = 0; i < count; ++i) engine.world().create("O" + std::to_string(i), parent).template add<C>();
  engine.runFrame(1.0f / 60);  // starts
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) engine.runFrame(1.0f / 60);
  const long long allocations = bench::allocationCount.load() - allocationsBefore;
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void FrameOfTrivialComponents(benchmark::State& state) { FrameOfComponents<Accumulator>(state, false); }
void FrameOfMovingComponents(benchmark::State& state) { FrameOfComponents<ZMover>(state, false); }
void FrameOfMovingChildren(benchmark::State& state) { FrameOfComponents<ZMover>(state, true); }
BENCHMARK(FrameOfTrivialComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfMovingComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfMovingChildren)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A parent's move marks each of its `count` children stale in position; only that marking
// is timed. Between moves every child reads its position back (untimed), as the physics
// step's placement would, so each move finds them fresh and has them all to mark. With the
// second argument 1, a sweep over 64 MiB then pushes the children out of cache, as the rest
// of a large frame does.
void ParentMoveMarkingChildren(benchmark::State& state) {
  Engine engine(EngineSettings{".", 1});
  const int count = static_cast<int>(state.range(0));
  const bool outOfCache = state.range(1) != 0;
  Object& parent = engine.world().create("Parent");
  std::vector<Object*> children;
  for (int i = 0; i < count; ++i) children.push_back(&engine.world().create("C" + std::to_string(i), &parent));
  std::vector<unsigned char> sweep(outOfCache ? 64u << 20 : 0);
  float z = 0;
  float sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Object* c : children) sum += c->position().z;
    for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
    state.ResumeTiming();
    parent.setLocalPosition({0, 0, z += 0.1f});
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(sweep.data());
  state.counters["per_child"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ParentMoveMarkingChildren)->Args({1000, 0})->Args({100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(ParentMoveMarkingChildren)->Args({100000, 1})->Iterations(300)->Unit(benchmark::kMicrosecond);

void SceneLoadToFirstFrame(benchmark::State& state) {
  bench::BenchAssets assets;
  std::string scene = "{\"objects\": [{\"name\": \"Root\", \"children\": [\n";
  for (int i = 1; i < 2000; ++i)
    scene += std::string(i > 1 ? ",\n" : "") + "{\"name\": \"Child" + std::to_string(i) + "\", \"position\": [" +
             std::to_string(i % 10) + ", 0, " + std::to_string(i) + "]}";
  scene += "]}]}";
  assets.write("scenes/big.json", scene);
  Engine engine(EngineSettings{assets.str(), 1});
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) {
    if (!engine.scenes().loadFile("scenes/big.json")) state.SkipWithError("scene refused");
    engine.runFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
  state.counters["allocs_per_load"] =
      static_cast<double>(bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(SceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
