// The UI's cost per frame: a canvas laid out in the input stage and listed for the backend
// in the presentation stage, and the hit test of a press. The tree is `panels` panels of a
// button with an image and a label, and three icons under it (5 elements a panel); a level's
// HUD has about 10 panels, so 10 and 200 bracket it and show how the cost grows.
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

#include <benchmark/benchmark.h>

namespace sr {
namespace {

void buildHud(Engine& engine, int panels) {
  World& world = engine.world();
  Object& canvas = world.create("Canvas");
  canvas.add<Canvas>();
  for (int p = 0; p < panels; ++p) {
    Object& panel = world.create("Panel", &canvas);
    UiRect& r = panel.add<UiRect>();
    r.anchorMin = r.anchorMax = {static_cast<float>(p % 10) / 10.0f + 0.05f, static_cast<float>(p / 10 % 20) / 20.0f + 0.025f};
    r.size = {100, 90};
    panel.add<Image>().sprite = "panel";
    panel.add<Text>().text = "Lvl 3";
    panel.add<Button>().operation = "Nothing";
    for (int i = 0; i < 3; ++i) {
      UiRect& icon = world.create("Icon", &panel).add<UiRect>();
      icon.anchorMin = icon.anchorMax = {static_cast<float>(i) / 3.0f, 0.5f};
      icon.size = {20, 20};
      icon.object().add<Image>().sprite = "gem";
    }
  }
}

// A frame of the engine with only the UI in it: layout in the input stage, the draw list
// in the presentation stage.
void UiFrame(benchmark::State& state) {
  Engine engine;
  const int panels = static_cast<int>(state.range(0));
  buildHud(engine, panels);
  engine.runFrame(1.0f / 60);
  for (auto _ : state) {
    engine.runFrame(1.0f / 60);
    benchmark::DoNotOptimize(engine.ui().lastFrame().items.data());
  }
  state.counters["drawItems"] = static_cast<double>(engine.ui().lastFrame().items.size());
  state.SetItemsProcessed(state.iterations() * panels * 5);  // elements
}
BENCHMARK(UiFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The topmost button under a point: a layout walk plus a scan from the top.
void ButtonHitTest(benchmark::State& state) {
  Engine engine;
  const int panels = static_cast<int>(state.range(0));
  buildHud(engine, panels);
  engine.runFrame(1.0f / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.ui().buttonAt({540, 960}));
  state.SetItemsProcessed(state.iterations() * panels);  // buttons
}
BENCHMARK(ButtonHitTest)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
