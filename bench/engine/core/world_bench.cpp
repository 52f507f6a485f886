// The core's costs: template copies made and destroyed in bulk, and one frame of many
// components with trivial or transform-touching per-frame work.
#include "bench/support/bench_assets.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    for (int i = 0; i < copyCount; ++i)
      copies[static_cast<std::size_t>(i)] = &engine.instantiate(*prototype, Vec3{0, 0, static_cast<float>(i)}, Quat{});
    for (Object* o : copies) engine.world().destroy(*o);
    engine.runFrame(1.0f / 60);  // the destruction happens at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * copyCount);
}
BENCHMARK(TemplateCopiesMadeAndDestroyed)->Arg(10000)->Unit(benchmark::kMillisecond);

template <class C>
void FrameOfComponents(benchmark::State& state) {
  Engine engine(EngineSettings{".", 1});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().create("O" + std::to_string(i)).template add<C>();
  engine.runFrame(1.0f / 60);  // starts
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}

void FrameOfTrivialComponents(benchmark::State& state) { FrameOfComponents<Accumulator>(state); }
void FrameOfMovingComponents(benchmark::State& state) { FrameOfComponents<ZMover>(state); }
BENCHMARK(FrameOfTrivialComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfMovingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SceneLoadToFirstFrame(benchmark::State& state) {
  bench::BenchAssets assets;
  std::string scene = "{\"objects\": [{\"name\": \"Root\", \"children\": [\n";
  for (int i = 1; i < 2000; ++i)
    scene += std::string(i > 1 ? ",\n" : "") + "{\"name\": \"Child" + std::to_string(i) + "\", \"position\": [" +
             std::to_string(i % 10) + ", 0, " + std::to_string(i) + "]}";
  scene += "]}]}";
  assets.write("scenes/big.json", scene);
  Engine engine(EngineSettings{assets.str(), 1});
  for (auto _ : state) {
    if (!engine.scenes().loadFile("scenes/big.json")) state.SkipWithError("scene refused");
    engine.runFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(SceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
