// The presentation stage on a level-sized scene: gathering the drawn renderers the camera can
// see into instanced batches (kept groups by mesh and material, world matrices, colours) and
// handing the frame to the null backend. The scene has N renderers over 20 (mesh, material)
// pairs (five shapes times four materials), laid along a 2 km track as the level's props are,
// each under one of 50 segment objects of a track container. "Moving" moves the container
// every frame, as the runner's forward motion does, so every world transform is recomputed
// (back and forth over 10 m, so the same share stays in view however long the run);
// "Still" reuses them. A tenth of the materials' renderers use their own copy of the colour
// (score blocks), which must still batch with the shared material. Three views:
// - "track": the level's camera behind and above the start, looking down the track to
//   1 km; what is behind it and beyond its far plane is left out;
// - "all": a camera high above that sees every renderer (the cost of the test alone);
// - "uncut": every renderer is always drawn, so none is tested (the frame as before).
// A steady frame allocates nothing: "allocationsPerFrame" says so.
#include "bench/support/allocation_counter.h"
#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace sr {
namespace {

constexpr int segmentCount = 50;
constexpr float trackLengthMetres = 2000;

struct Level {
  Object* container = nullptr;
};

enum class View { Track, All, Uncut };
const char* const viewNames[] = {"track", "all", "uncut"};

Level buildLevel(Engine& engine, int rendererCount, View view) {
  RenderSystem& render = engine.render();
  std::string error;
  std::vector<MeshRef> meshes;
  for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane"}) meshes.push_back(render.meshes().get(name, &error));
  std::vector<MaterialRef> materials;
  for (int k = 0; k < 4; ++k)
    materials.push_back(render.materials().create("Prop" + std::to_string(k),
                                                  {0.2f * static_cast<float>(k), 0.5f, 0.8f, 1}, &error));

  Object& camera = engine.world().create("Main Camera");
  camera.setTag("MainCamera");
  Camera& lens = camera.add<Camera>();
  if (view == View::All) {
    camera.setPosition({0, 1200, 1000});
    camera.setEulerAngles({90, 0, 0});
    lens.fieldOfViewDegrees = 120;
    lens.farDistance = 5000;
  } else {
    camera.setPosition({0, 9, -11});
    camera.setEulerAngles({30, 0, 0});
  }

  Level level;
  level.container = &engine.world().create("Track");
  std::vector<Object*> segments;
  for (int s = 0; s < segmentCount; ++s) {
    Object& segment = engine.world().create("Segment" + std::to_string(s), level.container);
    segment.setLocalPosition({0, 0, trackLengthMetres * static_cast<float>(s) / segmentCount});
    segments.push_back(&segment);
  }
  for (int i = 0; i < rendererCount; ++i) {
    const int pair = i % 20;
    Object& prop = engine.world().create("Prop", segments[static_cast<std::size_t>(i % segmentCount)]);
    const float lane = static_cast<float>(i % 7) - 3;
    const float along = static_cast<float>((i * 37) % 400) * 0.1f;
    prop.setLocalPosition({lane * 2, 0.5f, along});
    prop.setLocalEulerAngles({0, static_cast<float>(i % 360), 0});
    MeshRenderer& r = prop.add<MeshRenderer>();
    r.setMesh(meshes[static_cast<std::size_t>(pair % 5)]);
    r.setSharedMaterial(materials[static_cast<std::size_t>(pair / 5)]);
    if (i % 10 == 0) r.ownMaterial()->color = {1, 1, 0, 1};
    if (view == View::Uncut) r.setAlwaysDrawn(true);
  }
  return level;
}

void PresentLevelFrame(benchmark::State& state) {
  Engine engine(EngineSettings{".", 1});
  const int rendererCount = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  const auto view = static_cast<View>(state.range(2));
  Level level = buildLevel(engine, rendererCount, view);
  engine.runFrame(1.0f / 60);  // created hooks done, lists warm

  RenderSystem& render = engine.render();
  int frame = 0;
  const long long allocationsBefore = bench::allocationCount.load();
  for (auto _ : state) {
    if (moving) level.container->setLocalPosition({0, 0, -0.1f * static_cast<float>(++frame % 100)});
    render.present();
    benchmark::DoNotOptimize(render.lastFrame().instanceTransforms.data());
  }
  state.counters["allocationsPerFrame"] =
      static_cast<double>(bench::allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
  const RenderStats& stats = render.lastStats();
  if (stats.instanceCount + stats.culledInstanceCount != rendererCount) state.SkipWithError("a renderer went missing");
  if (view != View::Track && stats.instanceCount != rendererCount) state.SkipWithError("not every renderer was drawn");
  if (view == View::Track && stats.culledInstanceCount == 0) state.SkipWithError("the track view left nothing out");
  state.counters["batches"] = stats.batchCount;
  state.counters["renderers"] = rendererCount;
  state.counters["drawn"] = stats.instanceCount;
  state.SetItemsProcessed(state.iterations() * rendererCount);
  state.SetLabel(std::string(moving ? "moving, " : "still, ") + viewNames[static_cast<int>(view)]);
}
BENCHMARK(PresentLevelFrame)
    ->ArgsProduct({{2000, 20000}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"renderers", "moving", "view"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
