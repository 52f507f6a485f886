// JsonDocument::parse against nlohmann's own parser on a scene-sized file: the price of
// keeping a position for every value.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/json_document.h"

namespace {

// A scene of `objectCount` objects, each with a transform, two components and a comment,
// close to what the level files hold.
std::string sceneText(int objectCount) {
  std::string text = "// generated scene\n{\n  \"name\": \"Bench\",\n  \"objects\": [\n";
  for (int i = 0; i < objectCount; ++i) {
    const std::string index = std::to_string(i);
    text += "    /* object " + index + " */ {\n";
    text += "      \"name\": \"Gate " + index + "\", \"tag\": \"Gate\", \"active\": true,\n";
    text += "      \"position\": [1.5, -0.25, " + index + ".75], \"rotation\": [0, 90, 0],\n";
    text += "      \"components\": [\n";
    text += "        {\"type\": \"BoxCollider\", \"size\": [2, 3, 0.5], \"trigger\": true},\n";
    text += "        {\"type\": \"Door\", \"openSpeed\": 2.5, \"target\": \"Track/Gate " + index +
            "\"}\n";
    text += "      ]\n    }" + std::string(i + 1 < objectCount ? "," : "") + "\n";
  }
  text += "  ]\n}\n";
  return text;
}

void jsonDocumentParse(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto document = sr::JsonDocument::parse(text, "bench.json", nullptr);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void nlohmannParse(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto root = nlohmann::json::parse(text, nullptr, false, true);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(jsonDocumentParse)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(nlohmannParse)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
