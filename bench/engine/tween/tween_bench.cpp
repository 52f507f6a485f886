// The tweens stage's cost with many tweens running: one engine frame of N objects, each
// with a long tween (a quarter each of whole local moves, world one-axis moves, scales and
// two-part sequences), so all N stay running for the whole measurement. A second case
// churns: every tween lasts a quarter of a second and its callback starts the next one.
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

namespace sr {
namespace {

constexpr float LongSeconds = 1.0e6f;

void startTween(TweenSystem& tweens, Object& o, int kind, float seconds) {
  switch (kind % 4) {
    case 0: tweens.moveLocal(o, {1, 2, 3}, seconds); break;
    case 1: tweens.moveZ(o, 100, seconds).setEase(Ease::InOutSine); break;
    case 2: tweens.scale(o, 2.0f, seconds).setEase(Ease::OutSine); break;
    default: {
      TweenSequence s = tweens.sequence();
      s.append(tweens.moveLocalY(o, 1, seconds * 0.5f));
      s.join(tweens.scale(o, 0.5f, seconds * 0.25f));
      s.append(tweens.moveLocalY(o, 0, seconds * 0.5f));
      break;
    }
  }
}

void RunningTweensFrame(benchmark::State& state) {
  Engine engine(EngineSettings{".", 1});
  const int count = static_cast<int>(state.range(0));
  std::vector<Object*> objects;
  for (int i = 0; i < count; ++i) {
    objects.push_back(&engine.world().create("T" + std::to_string(i)));
    startTween(engine.tweens(), *objects.back(), i, LongSeconds);
  }
  engine.runFrame(1.0f / 60);
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["running"] = engine.tweens().runningCount();
}
BENCHMARK(RunningTweensFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ChurningTweensFrame(benchmark::State& state) {
  Engine engine(EngineSettings{".", 1});
  const int count = static_cast<int>(state.range(0));
  std::vector<Object*> objects;
  int restarts = 0;
  for (int i = 0; i < count; ++i) objects.push_back(&engine.world().create("T" + std::to_string(i)));
  // Each object's tween restarts from its callback; staggered so some end every frame.
  std::function<void(int)> start = [&](int i) {
    Object& o = *objects[static_cast<std::size_t>(i)];
    engine.tweens().moveLocalX(o, static_cast<float>(restarts % 5), 0.25f + 0.001f * static_cast<float>(i % 50))
        .onComplete([&start, &restarts, i] {
          ++restarts;
          start(i);
        });
  };
  for (int i = 0; i < count; ++i) start(i);
  for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["restarts"] = restarts;
}
BENCHMARK(ChurningTweensFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
