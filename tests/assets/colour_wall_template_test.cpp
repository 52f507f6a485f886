// The colour wall template's header shows a level how to place it and in which order its
// buttons lie; the example is read out of the comment and built as a level would, so the
// comment stays one the loader takes. (It once showed button moves by overrides, which the
// loader refuses: overrides reach components only.)
#include "engine/assets/json_document.h"
#include "engine/core/object.h"
#include "engine/scene/object_builder.h"
#include "game/register_game_types.h"
#include "tests/assets/game_assets_fixture.h"

#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

constexpr const char* WallTemplate = "templates/track/colour_wall.json";

// The example placement: the comment lines indented as code (three blanks after "//").
std::string headerExample() {
  std::ifstream lines(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/" + WallTemplate);
  std::string line, example;
  while (std::getline(lines, line) && line.rfind("//", 0) == 0)
    if (line.rfind("//   ", 0) == 0) example += line.substr(2) + "\n";
  return example;
}

class ColourWallTemplate : public GameAssetsTest {
 protected:
  ColourWallTemplate() { game::registerGameTypes(engine.registry()); }
};

TEST_F(ColourWallTemplate, TheHeadersPlacementLoadsWithTheButtonsInTheOrderItGives) {
  const std::string example = headerExample();
  ASSERT_NE(example.find(WallTemplate), std::string::npos) << "no example placement in the header:\n" << example;
  std::string error;
  std::optional<JsonDocument> document = JsonDocument::parse(example, "the colour wall's header example", &error);
  ASSERT_TRUE(document) << error << "\n" << example;
  ObjectBuilder builder(engine, *document, Residence::Staged);
  ASSERT_TRUE(builder.buildRoot(document->root()) && builder.resolveReferences()) << builder.error() << "\n" << example;

  const std::vector<Object*> roots = builder.takeRoots();
  engine.world().commitStaged(roots);  // the world's from here on
  ASSERT_EQ(roots.size(), 1u);
  // The order the header gives, from the left (-x, as the runner sees the road).
  float lastX = -1e9f;
  for (const char* button : {"YellowButton", "BlueButton", "RedButton"}) {
    Object* o = roots[0]->find(button);
    ASSERT_NE(o, nullptr) << button;
    EXPECT_GT(o->localPosition().x, lastX) << button;
    lastX = o->localPosition().x;
  }
}

}  // namespace
}  // namespace sr::test
