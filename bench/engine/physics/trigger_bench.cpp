// Trigger detection as one frame of the engine (movement, physics, event delivery), on a
// layout that other engines can run too:
//   - N movers (1,000 / 10,000 / 100,000), each a 1 m cube collider that is not a trigger,
//     children of one parent; mover i is in lane i mod 100, the lanes on a 10 x 10 grid 2 m
//     apart (x = (lane mod 10) * 2 - 9, y = (lane div 10) * 2 - 9), at
//     z = frac(i * 0.6180339887498949) * 2000;
//   - 300 gates, trigger boxes of 20 x 20 x 1 m centred at z = (k + 0.5) * 2000 / 300, on a
//     layer that sees only the movers;
//   - every frame the parent moves +0.1 m in z, so all movers do.
// The enter and exit events are counted and checked against what the geometry predicts.
// Reported: time per frame, and per collider (N + 300 of them); allocations per frame.
//
// Each run is a fixed 1,000 frames (100 m of travel, 5% of the track), so every size does
// the same work per frame: with Google Benchmark's own iteration count the small scenes
// would run for kilometres and leave the gates behind. SIGNRUNNER_TRIGGER_FRAMES sets
// fewer, for runs under callgrind, where 1,000 frames of 100,000 movers take too long.
#include "engine/runtime/engine.h"
#include "engine/physics/box_collider.h"
#include "bench/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>


namespace sr {
namespace {

constexpr int MoverLayer = 8;
constexpr int GateLayer = 9;
constexpr int GateCount = 300;
constexpr double TrackMetres = 2000;
constexpr float StepMetres = 0.1f;
int framesPerRun() {
  const char* frames = std::getenv("SIGNRUNNER_TRIGGER_FRAMES");
  const int n = frames ? std::atoi(frames) : 0;
  return n > 0 ? n : 1000;
}
constexpr int WarmUpFrames = 30;
constexpr float FrameSeconds = 1.0f / 60;

class ParentMover : public Component {
 public:
  static constexpr const char* TypeName = "ParentMover";
  void update() override {
    Object& o = object();
    o.setLocalPosition(o.localPosition() + Vec3{0, 0, StepMetres});
  }
};

class GateCounter : public Component {
 public:
  static constexpr const char* TypeName = "GateCounter";
  void onTriggerEnter(Collider&) override { ++*enters; }
  void onTriggerExit(Collider&) override { ++*exits; }
  long long* enters = nullptr;
  long long* exits = nullptr;
};

double gateZ(int k) { return (k + 0.5) * TrackMetres / GateCount; }

// What the geometry predicts for movers that travelled from parent z `from` to `to`: a
// mover enters a gate in the frame its front face reaches the gate's back face (its centre
// at the gate's centre - 1 m, touching counts) and leaves it when its back face passes the
// gate's front face (centre beyond gate + 1 m). Cases within a millimetre of a face are
// counted apart, as float rounding may decide them either way.
struct Prediction {
  long long enters = 0, exits = 0, unsure = 0;
};

Prediction predict(const std::vector<float>& moverZ, double from, double to) {
  constexpr double Unsure = 1e-3;
  Prediction p;
  for (float z0 : moverZ) {
    const double a = z0 + from, b = z0 + to;
    for (int k = 0; k < GateCount; ++k) {
      const double enterAt = gateZ(k) - 1, exitAt = gateZ(k) + 1;
      auto near = [&](double face) { return std::fabs(a - face) < Unsure || std::fabs(b - face) < Unsure; };
      if (near(enterAt)) ++p.unsure;
      else if (a < enterAt && enterAt <= b) ++p.enters;
      if (near(exitAt)) ++p.unsure;
      else if (a <= exitAt && exitAt < b) ++p.exits;
    }
  }
  return p;
}

void TriggerFrame(benchmark::State& state) {
  const int moverCount = static_cast<int>(state.range(0));
  Engine engine(EngineSettings{".", 1});
  PhysicsWorld& physics = engine.physics();
  physics.layerNames().setName(MoverLayer, "Mover");
  physics.layerNames().setName(GateLayer, "Gate");
  physics.layers().setSeenBy(GateLayer, LayerMask::of(MoverLayer));

  Object& parent = engine.world().create("Movers");
  parent.add<ParentMover>();
  std::vector<float> moverZ(static_cast<std::size_t>(moverCount));
  for (int i = 0; i < moverCount; ++i) {
    const int lane = i % 100;
    const double golden = i * 0.6180339887498949;
    const float z = static_cast<float>((golden - std::floor(golden)) * TrackMetres);
    moverZ[static_cast<std::size_t>(i)] = z;
    Object& mover = engine.world().create("Mover" + std::to_string(i), &parent);
    mover.setLayer(MoverLayer);
    mover.setLocalPosition({static_cast<float>((lane % 10) * 2 - 9), static_cast<float>((lane / 10) * 2 - 9), z});
    mover.add<BoxCollider>();
  }
  long long enters = 0, exits = 0;
  for (int k = 0; k < GateCount; ++k) {
    Object& gate = engine.world().create("Gate" + std::to_string(k));
    gate.setPosition({0, 0, static_cast<float>(gateZ(k))});
    BoxCollider& box = gate.add<BoxCollider>();
    box.size = {20, 20, 1};
    box.isTrigger = true;
    box.layer.index = GateLayer;
    GateCounter& counter = gate.add<GateCounter>();
    counter.enters = &enters;
    counter.exits = &exits;
  }
  // The first frames start the components, place every collider, sort the broadphase
  // afresh, report the contacts that exist from the start and let the event lists grow to
  // their size; the timed frames then see the steady state.
  for (int i = 0; i < WarmUpFrames; ++i) engine.runFrame(FrameSeconds);
  enters = exits = 0;
  const double from = parent.localPosition().z;

  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) engine.runFrame(FrameSeconds);
  const long long allocations = bench::allocationCount.load() - allocationsBefore;

  const double to = parent.localPosition().z;
  const Prediction expected = predict(moverZ, from, to);
  if (enters < expected.enters || enters > expected.enters + expected.unsure || exits < expected.exits ||
      exits > expected.exits + expected.unsure) {
    const std::string message = "events " + std::to_string(enters) + " enters / " + std::to_string(exits) +
                                " exits; geometry predicts " + std::to_string(expected.enters) + " / " +
                                std::to_string(expected.exits) + " (+ up to " + std::to_string(expected.unsure) +
                                " on a face)";
    state.SkipWithError(message.c_str());
    return;
  }
  const double colliders = moverCount + GateCount;
  const double frames = static_cast<double>(state.iterations());
  state.counters["colliders"] = colliders;
  state.counters["per_collider"] =
      benchmark::Counter(colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["enters_per_frame"] = static_cast<double>(enters) / frames;
  state.counters["predicted_enters"] = static_cast<double>(expected.enters);
  state.counters["contacts"] = physics.contactCount();
  state.counters["pairs_per_frame"] = physics.candidatePairCount();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(TriggerFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(framesPerRun())
    ->Unit(benchmark::kMicrosecond);

// The first frame of an object of N trigger colliders (a fuzzed scene had 1,200) with one
// listener, all overlapping a runner: N contacts begin at once, each told to both objects.
// While each event walked every component of both, this grew with N squared.
void CrowdedObjectFirstFrame(benchmark::State& state) {
  const int colliderCount = static_cast<int>(state.range(0));
  long long enters = 0, exits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineSettings{".", 1});
    Object& crowd = engine->world().create("Crowd");
    for (int i = 0; i < colliderCount; ++i) {
      BoxCollider& box = crowd.add<BoxCollider>();
      box.isTrigger = true;
      box.center = {0, 0, static_cast<float>(i) * 1e-3f};
    }
    GateCounter& counter = crowd.add<GateCounter>();
    counter.enters = &enters;
    counter.exits = &exits;
    engine->world().create("Runner").add<BoxCollider>();
    state.ResumeTiming();
    engine->runFrame(FrameSeconds);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["enters_per_frame"] = static_cast<double>(enters) / static_cast<double>(state.iterations());
}
BENCHMARK(CrowdedObjectFirstFrame)->Arg(100)->Arg(1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
