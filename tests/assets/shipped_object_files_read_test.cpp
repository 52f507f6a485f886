// Every shipped scene, object group and template is read straight from its text, and builds
// exactly what the tree's reader builds from it.
#include "engine/assets/json_document.h"
#include "game/register_game_types.h"
#include "tests/assets/game_assets_fixture.h"
#include "tests/support/object_file_check.h"

#include <algorithm>
#include <filesystem>

namespace sr::test {
namespace {

class ShippedObjectFiles : public GameAssetsTest {
 protected:
  ShippedObjectFiles() { game::registerGameTypes(engine.registry()); }
};

TEST_F(ShippedObjectFiles, AreReadFromTheirTextAsTheTreeReadsThem) {
  const std::filesystem::path root = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";
  std::vector<std::string> files;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  int scenes = 0, templates = 0;
  for (const std::string& path : files) {
    if (path == "scenes/build.json") continue;  // the build list, no objects
    std::string error;
    std::optional<std::string> text = engine.assets().readText(path, &error);
    ASSERT_TRUE(text) << error;
    std::optional<JsonDocument> document = JsonDocument::parse(*text, path, &error);
    ASSERT_TRUE(document) << error;
    const bool isObjectList = document->root().contains("objects");
    const bool isScene = path.rfind("scenes/", 0) == 0;
    ObjectFileRead how;
    how.kind = isObjectList ? ObjectFileKind::Objects : ObjectFileKind::Template;
    how.residence = isScene ? Residence::Staged : Residence::Prototype;
    how.sceneRules = isScene;
    expectBothReadsAgree(engine, path, *text, how, true, path);
    (isScene ? scenes : templates) += 1;
  }
  // The walk found the folders (a moved assets folder must not pass by reading nothing).
  EXPECT_GE(scenes, 10);
  EXPECT_GE(templates, 10);
}

}  // namespace
}  // namespace sr::test
