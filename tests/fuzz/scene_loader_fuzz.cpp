// libFuzzer target of the scene and template loader (see scene_loader_input.h). Built only
// with clang and SIGNRUNNER_FUZZ=ON; tools/fuzz.sh builds and runs it. A crash, a sanitizer
// report or a refusal that names no file, line and column is a finding: libFuzzer keeps the
// input in tests/fuzz/crashes/scene_loader/, and ./test replays that folder ever after.
#include "tests/fuzz/scene_loader_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sr::test::FuzzOutcome outcome =
      sr::test::loadFuzzedScene(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!outcome.built && !sr::test::isLocated(outcome.refusal)) {
    std::fprintf(stderr, "refusal without a location: %s\n", outcome.refusal.c_str());
    std::abort();
  }
  return 0;
}
