// The fuzz target's corpus and every input that ever made it fail, replayed through the
// scene and template loader: each builds, or is refused with its file, line and column.
// Under the sanitizer build of ./test this is the fuzzer's check without clang.
#include "tests/fuzz/scene_loader_input.h"
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace sr::test {
namespace {

std::vector<std::filesystem::path> inputsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SceneLoaderFuzzCorpus, EveryInputBuildsOrIsRefusedWithItsPlace) {
  const std::filesystem::path fuzz = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "tests/fuzz";
  const std::vector<std::filesystem::path> corpus = inputsIn(fuzz / "corpus/scene_loader");
  const std::vector<std::filesystem::path> crashes = inputsIn(fuzz / "crashes/scene_loader");
  ASSERT_FALSE(corpus.empty()) << "the corpus is checked in: " << (fuzz / "corpus/scene_loader");
  int built = 0;
  for (const auto& list : {corpus, crashes})
    for (const std::filesystem::path& file : list) {
      const FuzzOutcome outcome = loadFuzzedScene(readWholeFile(file.string()));
      built += outcome.built;
      if (!outcome.built) {
        EXPECT_TRUE(isLocated(outcome.refusal)) << file << ": " << outcome.refusal;
      }
    }
  EXPECT_GT(built, 0) << "the shipped scenes among the seeds build";
}

TEST(SceneLoaderFuzzCorpus, ALocationIsAFileALineAndAColumn) {
  for (const char* located : {"fuzz/scene.json:1:2: expected", "assets/templates/gem.json:12:40: x"})
    EXPECT_TRUE(isLocated(located)) << located;
  for (const char* unlocated : {"expected a list", "fuzz/scene.json: bad", "fuzz/scene.json:3: x",
                                "fuzz/scene.json:0:4: x", ":1:2: x"})
    EXPECT_FALSE(isLocated(unlocated)) << unlocated;
}

}  // namespace
}  // namespace sr::test
