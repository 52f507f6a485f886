// The asset loader: reads only inside the assets folder, and says which asset failed and why.
#include "engine/assets/asset_loader.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sr {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder per test: <temp>/assets is the assets folder, and a secret file sits beside
// it, so a path that escapes the folder would find something to read.
class AssetLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(base_ / "secret.txt", "outside");
    writeFile(base_ / "assets" / "scenes" / "level.json", "{\n  // start\n  \"speed\": 4.5\n}\n");
    writeFile(base_ / "assets" / "scenes" / "broken.json", "{\n  \"speed\": 4.5,\n}\n");
    writeFile(base_ / "assets" / "notes..txt", "two dots inside a name are fine");
  }

  AssetLoader loader() const { return AssetLoader((base_ / "assets").string()); }

  // Per process and test, so two builds running the suite at once do not share it.
  test::TempFolder folder_;
  fs::path base_ = folder_.path();
};

TEST_F(AssetLoaderTest, RefusesPathsThatLeaveOrMisnameTheFolder) {
  struct Case {
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"", "empty path"},
      {"/etc/passwd", "absolute path"},
      {"C:/assets/x.json", "absolute path"},
      {"scenes\\level.json", "contains '\\'"},
      {"..", "'..' would leave the assets folder"},
      {"../secret.txt", "'..' would leave the assets folder"},
      {"scenes/../../secret.txt", "'..' would leave the assets folder"},
      {"scenes/..", "'..' would leave the assets folder"},
      {std::string("scenes/level.json\0.png", 22), "contains a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(loader().readText(c.path, &error));
    const std::string expected = "asset path \"" + c.path + "\" refused: " + c.why;
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  }
}

TEST_F(AssetLoaderTest, ReadsFilesByteForByte) {
  const std::string bytes("line one\r\nline two\0after a NUL\n", 31);
  writeFile(base_ / "assets" / "data" / "raw.bin", bytes);
  std::string error;
  EXPECT_EQ(loader().readText("data/raw.bin", &error), bytes) << error;
  EXPECT_EQ(loader().readText("notes..txt", &error), "two dots inside a name are fine") << error;
  // Longer than one read of a chunk, and empty.
  std::string longText;
  for (int i = 0; longText.size() < 70000; ++i) longText += std::to_string(i * 7919) + (i % 13 ? " " : "\n");
  writeFile(base_ / "assets" / "data" / "long.txt", longText);
  EXPECT_EQ(loader().readText("data/long.txt", &error), longText) << error;
  writeFile(base_ / "assets" / "data" / "empty.txt", "");
  EXPECT_EQ(loader().readText("data/empty.txt", &error), "") << error;
  // A root given with a trailing '/' names the same files.
  EXPECT_EQ(AssetLoader((base_ / "assets").string() + "/").readText("data/raw.bin", &error), bytes);
}

TEST_F(AssetLoaderTest, NamesTheMissingFile) {
  std::string error;
  EXPECT_FALSE(loader().readText("scenes/level_99.json", &error));
  EXPECT_EQ(error, "assets/scenes/level_99.json: no such file");
  EXPECT_FALSE(loader().readText("scenes", &error));
  EXPECT_EQ(error, "assets/scenes: is a folder, not a file");
  EXPECT_FALSE(loader().readJson("scenes/none.json", &error));
  EXPECT_EQ(error, "assets/scenes/none.json: no such file");
}

TEST_F(AssetLoaderTest, ReadsJsonUnderItsAssetName) {
  std::string error;
  std::optional<JsonDocument> document = loader().readJson("scenes/level.json", &error);
  ASSERT_TRUE(document) << error;
  EXPECT_EQ(document->fileName(), "assets/scenes/level.json");
  EXPECT_EQ(document->where(document->root()["speed"]), "assets/scenes/level.json:3:12");

  EXPECT_FALSE(loader().readJson("scenes/broken.json", &error));
  EXPECT_EQ(error, "assets/scenes/broken.json:2:15: trailing ',' after the last member; remove it");
  EXPECT_EQ(AssetLoader::displayName("sounds/jump.json"), "assets/sounds/jump.json");
}

}  // namespace
}  // namespace sr
