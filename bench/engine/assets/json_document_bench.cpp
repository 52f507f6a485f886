// JsonDocument::parse against nlohmann's own parser on a scene-sized file and on the shipped
// files a level reads the most of (the player's state machine, all numbers; level 1): the
// price of being able to locate every value, and what a refusal pays to locate one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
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

const char* const shippedFiles[] = {"assets/animations/player.json", "assets/scenes/level_01.json"};

std::string shippedText(std::int64_t index) {
  std::ifstream file(std::string(SIGNRUNNER_SOURCE_DIR) + "/" + shippedFiles[index], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void jsonDocumentParseShipped(benchmark::State& state) {
  const std::string text = shippedText(state.range(0));
  state.SetLabel(shippedFiles[state.range(0)]);
  for (auto _ : state) {
    auto document = sr::JsonDocument::parse(text, "shipped.json", nullptr);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void nlohmannParseShipped(benchmark::State& state) {
  const std::string text = shippedText(state.range(0));
  state.SetLabel(shippedFiles[state.range(0)]);
  for (auto _ : state) {
    auto root = nlohmann::json::parse(text, nullptr, false, true);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

// Locating the last object's last value of a scene, as a refusal there does.
void jsonDocumentLocate(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  auto document = sr::JsonDocument::parse(text, "bench.json", nullptr);
  const nlohmann::json& last = document->root()["objects"].back()["components"].back()["target"];
  for (auto _ : state) benchmark::DoNotOptimize(document->where(last));
}

}  // namespace

BENCHMARK(jsonDocumentParseShipped)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(nlohmannParseShipped)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(jsonDocumentLocate)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(jsonDocumentParse)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(nlohmannParse)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
