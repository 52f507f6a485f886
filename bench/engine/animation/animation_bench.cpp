// The animation stage's cost: one engine frame of N animated models, each a humanoid-ish tree
// of 13 objects (hips, spine, chest, head, two arms, two forearms, two legs, two shins and a
// root) posed by a looping run clip that has a rotation track on every bone, a bobbing hips
// position and two footstep events per loop delivered to a component on the model.
#include "bench/support/bench_assets.h"
#include "engine/animation/animator.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

namespace sr {
namespace {

class FootstepCounter : public Component {
 public:
  static constexpr const char* TypeName = "FootstepCounter";
  static void reflect(TypeBuilder<FootstepCounter>& t) { t.operation("Step", &FootstepCounter::step); }
  void step(int) { ++steps; }
  int steps = 0;
};

// Bone paths below the model's root, parents before children.
const char* const Bones[] = {"Hips", "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/Head",
                             "Hips/Spine/Chest/ArmL", "Hips/Spine/Chest/ArmL/ForearmL",
                             "Hips/Spine/Chest/ArmR", "Hips/Spine/Chest/ArmR/ForearmR",
                             "Hips/LegL", "Hips/LegL/ShinL", "Hips/LegR", "Hips/LegR/ShinR"};

std::string runController() {
  std::string tracks;
  for (const char* bone : Bones) {
    // Five keys of swing over the 0.8 s loop, opposite sides in opposite phase.
    const float swing = std::string(bone).back() == 'L' ? 35.0f : -35.0f;
    std::string keys;
    for (int k = 0; k <= 4; ++k) {
      const float angle = (k % 2 == 0 ? 1.0f : -1.0f) * swing;
      keys += std::string(k ? ", " : "") + "[" + std::to_string(0.2 * k) + ", " + std::to_string(angle) + ", 0, 0]";
    }
    tracks += std::string(tracks.empty() ? "" : ",\n") + "{\"path\": \"" + bone + "\", \"rotation\": [" + keys + "]" +
              (std::string(bone) == "Hips" ? ", \"position\": [[0, 0, 1, 0], [0.4, 0, 1.05, 0], [0.8, 0, 1, 0]]" : "") + "}";
  }
  return R"({"parameters": [{"name": "Run", "type": "bool", "default": true}],
    "defaultState": "Run",
    "states": [
      {"name": "Idle", "clip": {"lengthSeconds": 1, "loop": true}},
      {"name": "Run", "clip": {"lengthSeconds": 0.8, "loop": true,
        "events": [{"timeSeconds": 0.2, "operation": "Step", "argument": 0},
                   {"timeSeconds": 0.6, "operation": "Step", "argument": 1}],
        "tracks": [)" + tracks + R"(]}}],
    "transitions": [
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "equals": false}], "fadeSeconds": 0.2},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": true}], "fadeSeconds": 0.2}]})";
}

std::string modelTemplate() {
  // Nested children written out from the bone paths.
  return R"({"name": "Model", "components": [
      {"type": "Animator", "controller": "animations/run.json"}, {"type": "FootstepCounter"}],
    "children": [{"name": "Hips", "children": [
      {"name": "Spine", "children": [{"name": "Chest", "children": [
        {"name": "Head"},
        {"name": "ArmL", "children": [{"name": "ForearmL"}]},
        {"name": "ArmR", "children": [{"name": "ForearmR"}]}]}]},
      {"name": "LegL", "children": [{"name": "ShinL"}]},
      {"name": "LegR", "children": [{"name": "ShinR"}]}]}]})";
}

void AnimatedModelsFrame(benchmark::State& state) {
  bench::BenchAssets assets;
  assets.write("animations/run.json", runController());
  assets.write("templates/model.json", modelTemplate());
  Engine engine(EngineSettings{assets.str(), 1});
  engine.registry().add<FootstepCounter>();
  std::string error;
  Object* prototype = engine.templates().prototype("templates/model.json", &error);
  if (!prototype) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int modelCount = static_cast<int>(state.range(0));
  std::vector<Object*> models;
  for (int i = 0; i < modelCount; ++i)
    models.push_back(&engine.instantiate(*prototype, Vec3{static_cast<float>(i % 10), 0, static_cast<float>(i / 10)},
                                         Quat::identity()));
  // Start every model at a different point of its loop, as a crowd would be.
  for (int i = 0; i < modelCount; ++i) {
    models[static_cast<std::size_t>(i)]->get<Animator>()->setSpeed(1.0f + 0.01f * static_cast<float>(i % 7));
  }
  for (int i = 0; i < 30; ++i) engine.runFrame(1.0f / 60);
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * modelCount);
  int steps = 0;
  for (Object* m : models) steps += m->get<FootstepCounter>()->steps;
  state.counters["steps"] = steps;
  state.counters["objects"] = engine.world().objectCount();
}
BENCHMARK(AnimatedModelsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
