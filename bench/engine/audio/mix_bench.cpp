// The cost of the pulled mix: 32 looping voices of the shipped clips, half in the music
// group and half in the effects group, mixed into one 1024-frame block. At the clips' own
// rate (44.1 kHz: the plain copy) and at a device's 48 kHz (linear resampling). A block of
// 1024 frames at 48 kHz is 21.3 ms of sound, the budget the figure is set against.
#include "bench/support/bench_assets.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

namespace sr {
namespace {

constexpr int VoiceCount = 32;
constexpr int BlockFrames = 1024;

const char* const Clips[] = {"sounds/music.json", "sounds/gem.json",  "sounds/punch.json", "sounds/whoosh.json",
                             "sounds/gate.json",  "sounds/kick.json", "sounds/click.json", "sounds/wall_button.json"};

std::string sceneOfSources() {
  std::string objects;
  for (int i = 0; i < VoiceCount; ++i) {
    if (i) objects += ",";
    objects += R"({"name": "S)" + std::to_string(i) + R"(", "components": [{"type": "AudioSource", "clip": ")" +
               Clips[i % 8] + R"(", "loop": true, "volume": 0.5, "group": ")" + (i % 2 ? "SFX" : "Music") + "\"}]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

void MixVoicesIntoABlock(benchmark::State& state) {
  const int rateHz = static_cast<int>(state.range(0));
  // The shipped recipes and mixer beside a scene of the sources.
  bench::BenchAssets assets;
  const std::filesystem::path shipped = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets";
  for (const char* folder : {"sounds", "audio"})
    std::filesystem::copy(shipped / folder, std::filesystem::path(assets.str()) / folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  assets.write("scenes/sources.json", sceneOfSources());
  std::ostringstream discard;
  Engine engine(EngineSettings{assets.str(), 1});
  engine.log().useStream(discard);
  if (!engine.scenes().loadFile("scenes/sources.json")) {
    state.SkipWithError("the scene of sources was refused");
    return;
  }
  for (Object* root : engine.world().roots()) root->get<AudioSource>()->play();
  if (engine.audio().voices().size() != VoiceCount) {
    state.SkipWithError("not every voice started");
    return;
  }
  std::vector<float> block(BlockFrames);
  for (auto _ : state) {
    engine.audio().mix(block.data(), BlockFrames, rateHz);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * VoiceCount * BlockFrames);  // voice-frames
  state.counters["voices"] = static_cast<double>(engine.audio().voices().size());
}
BENCHMARK(MixVoicesIntoABlock)->Arg(44100)->Arg(48000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
