#pragma once
// One input of the scene and template loader's fuzz target (scene_loader_fuzz.cpp, built
// with clang's libFuzzer by tools/fuzz.sh) and of its replay in ./test
// (scene_loader_corpus_test.cpp): the bytes as a scene file "fuzz/scene.json" over the
// shipped assets and every component type, read, built and its references resolved, as a
// scene load does; a scene that builds is then started and run for one frame. A refusal
// must name a file, line and column (the input's own, or a template's it includes).

#include "engine/assets/json_document.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object_builder.h"
#include "game/register_game_types.h"

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#ifndef SIGNRUNNER_SOURCE_DIR
#error "SIGNRUNNER_SOURCE_DIR names the source tree, whose assets the input stands among"
#endif

namespace sr::test {

struct FuzzOutcome {
  bool built = false;
  std::string refusal;  // set when not built
};

// "<file>:<line>:<column>: ..." with a non-empty file and both numbers from 1.
inline bool isLocated(const std::string& message) {
  const std::size_t first = message.find(':');
  if (first == 0 || first == std::string::npos) return false;
  std::size_t at = first + 1;
  for (int number = 0; number < 2; ++number) {
    const std::size_t start = at;
    while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at]))) ++at;
    if (at == start || at >= message.size() || message[at] != ':' || message.substr(start, at - start) == "0") return false;
    ++at;
  }
  return true;
}

inline FuzzOutcome loadFuzzedScene(std::string_view bytes) {
  static std::ostream silent(nullptr);  // the log's lines go nowhere; a refusal is returned
  Engine engine(EngineSettings{std::string(SIGNRUNNER_SOURCE_DIR) + "/assets", 1});
  engine.log().useStream(silent);
  game::registerGameTypes(engine.registry());
  FuzzOutcome outcome;
  auto document = JsonDocument::parse(bytes, "fuzz/scene.json", &outcome.refusal);
  if (!document) return outcome;
  ObjectBuilder builder(engine, *document, Residence::Staged);
  if (!builder.buildFile(document->root()) || !builder.resolveReferences()) {
    outcome.refusal = builder.error();
    return outcome;
  }
  engine.world().commitStaged(builder.takeRoots());
  engine.runFrame(1.0f / 60);
  outcome.built = true;
  return outcome;
}

}  // namespace sr::test
