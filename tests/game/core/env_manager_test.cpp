// The environment's theming: the road texture, the building colour and the vertical fog's
// colour follow the level in steps of five levels, cycling through the road textures; the sky
// is one of the background keys and the water shows at even odds, drawn anew for each level
// scene; the scene fog takes the horizontal fog colour; lists too short to serve are named in
// the log and leave the scene's look.
#include "engine/render/camera.h"
#include "engine/render/scene_environment.h"
#include "game/core/env_manager.h"
#include "game/register_game_types.h"
#include "tests/support/engine_fixture.h"

#include <set>

namespace sr::test {
namespace {

using game::EnvManager;

// The three arrays run in parallel: the index is the theme step, so step 2 means RoadC, the blue
// building colour and the third fog.
const char* const Textures[] = {"RoadA", "RoadB", "RoadC", "RoadD"};
const Color Buildings[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
// Only the last fog spells out an alpha, so the step 3 case shows that the fourth component is
// carried over too.
const Color Fogs[] = {{0.1f, 0.2f, 0.3f}, {0.2f, 0.3f, 0.4f}, {0.3f, 0.4f, 0.5f}, {0.4f, 0.5f, 0.6f, 0.5f}};

// Writes the first count colours as a gradient in scene JSON. The times rise by a quarter (0,
// 0.25, 0.5, 0.75), since a gradient whose keys go back in time is refused on load. The six
// decimals of to_string are enough for the colours used here to be compared exactly after loading.
std::string keys(const Color* colors, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const Color& c = colors[i];
    out += std::string(i ? ", " : "") + "{\"color\": [" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
           std::to_string(c.b) + ", " + std::to_string(c.a) + "], \"time\": " + std::to_string(i / 4.0) + "}";
  }
  return "{\"keys\": [" + out + "]}";
}

class EnvManagerTest : public EngineTest {
 protected:
  // The types must be registered before a scene is loaded, because the scene JSON names its
  // components by type.
  EnvManagerTest() { game::registerGameTypes(engine->registry()); }

  void SetUp() override {
    for (const char* name : Textures)
      assets.write(std::string("textures/") + name + ".json",
                   R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#808080"]})");
    // The materials start out white and without a texture, so a look that the theming left alone
    // can be told from one it set.
    assets.write("materials/road.json", R"({"color": "#ffffff"})");
    assets.write("materials/building.json", R"({"color": "#ffffff"})");
    assets.write("materials/fog.json", R"({"color": "#ffffff"})");
  }

  // A level scene at `level` with the theming, a camera, an environment and the water.
  void loadAtLevel(int level, int textureCount = 4, int buildingKeys = 4) {
    // The level goes into the store before the scene loads, as the theming picks its step from it
    // while the scene starts.
    engine->store().setInt("CurrentLevelNumber", level);
    std::string textures;
    for (int i = 0; i < textureCount; ++i)
      textures += std::string(i ? ", " : "") + "\"textures/" + Textures[i] + ".json\"";
    // There are three skies against four of everything else: the sky is drawn at random and does
    // not follow the step.
    const Color skies[] = {{0.5f, 0.7f, 0.9f}, {0.9f, 0.6f, 0.4f}, {0.2f, 0.2f, 0.4f}};
    // The camera background and the scene fog start black, a colour that none of the theming
    // values has, so an untouched sky or fog shows up in the checks.
    assets.write("scenes/level.json", R"({"objects": [
      {"name": "Managers", "components": [{"type": "GameManager"}]},
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Environment", "components": [{"type": "SceneEnvironment", "fogColor": "#000000"}]},
      {"name": "Water"},
      {"name": "Theme", "components": [{"type": "EnvManager", "roadMat": "materials/road.json",
        "buildingMat": "materials/building.json", "verticalFogMat": "materials/fog.json",
        "horizontalFogColor": "#c4dcee", "roadTextures": [)" + textures + R"(],
        "buildingColors": )" + keys(Buildings, buildingKeys) + R"(, "verticalFogColors": )" + keys(Fogs, 4) + R"(,
        "backgroundColor": )" + keys(skies, 3) + R"(, "water": "Water"}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/level.json")) << engine->log().captured().back();
    // The checks look at the scene after its first frame, when the theming has been applied.
    frames(1);
  }
  MaterialRef material(const char* path) { return engine->render().materials().get(path, nullptr); }
  std::string roadTexture() {
    // "none" stands for a road material without a texture, which is what an empty texture list
    // leaves behind.
    const TextureRef& t = material("materials/road.json")->mainTexture;
    return t ? t->name : "none";
  }
  Color sky() { return engine->render().mainCamera()->backgroundColor; }
  bool waterShown() { return find("Water")->activeSelf(); }
};

// A level with the step expected for it. The cases fit level / 5 % 4 in whole numbers: level 9
// gives 1, level 15 gives 3, and level 20 gives 4 % 4 = 0.
struct StepCase {
  int level;
  int step;
};

class EnvManagerSteps : public EnvManagerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EnvManagerSteps, TheLevelPicksTheLookOfItsStep) {
  const StepCase c = GetParam();
  loadAtLevel(c.level);
  EXPECT_EQ(roadTexture(), std::string("textures/") + Textures[c.step] + ".json");
  EXPECT_EQ(material("materials/building.json")->color, Buildings[c.step]);
  EXPECT_EQ(material("materials/fog.json")->color, Fogs[c.step]) << "all four components";
  // The horizontal fog colour is the same at every step; the hex digits of the scene's #c4dcee are
  // turned into fractions of 255 for an exact match.
  EXPECT_EQ(engine->render().environment()->fogColor, (Color{0xc4 / 255.0f, 0xdc / 255.0f, 0xee / 255.0f}));
  EXPECT_EQ(EnvManager::themeStep(c.level, 4), c.step);
}

std::string nameOf(const StepCase& c) { return "Level" + std::to_string(c.level); }
// GoogleTest finds this overload by the argument's type and prints the case by name in its
// messages.
void PrintTo(const StepCase& c, std::ostream* os) { *os << nameOf(c); }
// The values sit on both sides of the step edges (4 and 5, 9 and 10), and 20 and 24 show the cycle
// starting over after the fourth texture.
INSTANTIATE_TEST_SUITE_P(Levels, EnvManagerSteps,
                         ::testing::Values(StepCase{1, 0}, StepCase{4, 0}, StepCase{5, 1}, StepCase{6, 1},
                                           StepCase{9, 1}, StepCase{10, 2}, StepCase{11, 2}, StepCase{15, 3},
                                           StepCase{20, 0}, StepCase{24, 0}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return nameOf(p.param); });

TEST_F(EnvManagerTest, SkyAndWaterAreDrawnAnewForEveryLevelScene) {
  // Vectors of floats have an ordering, which std::set needs, so each sky is stored as its three
  // components.
  std::set<std::vector<float>> skies;
  int watered = 0;
  constexpr int Loads = 200;
  for (int i = 0; i < Loads; ++i) {
    // The level stays at 3 throughout, so any difference between loads comes from the draws and
    // not from the step.
    loadAtLevel(3);
    const Color c = sky();
    skies.insert({c.r, c.g, c.b});
    watered += waterShown();
  }
  // Equality with the whole set demands that each key turns up at least once and that no blend of
  // two keys, nor the scene's black, ever does.
  EXPECT_EQ(skies, (std::set<std::vector<float>>{{0.5f, 0.7f, 0.9f}, {0.9f, 0.6f, 0.4f}, {0.2f, 0.2f, 0.4f}}));
  // Even odds give about 100 of 200 with a standard deviation near 7, so the limits lie more than
  // five deviations out and chance alone hardly ever crosses them.
  EXPECT_GT(watered, 60);
  EXPECT_LT(watered, 140);
}

TEST_F(EnvManagerTest, ListsTooShortToServeKeepTheScenesLookAndSaySo) {
  // Two building keys for four textures: level 11's step 2 has no building colour.
  loadAtLevel(11, 4, 2);
  EXPECT_EQ(roadTexture(), "textures/RoadC.json");
  EXPECT_EQ(material("materials/building.json")->color, Color::white());
  // Each list is judged on its own: the short building list does not keep the road and the fog
  // from taking step 2.
  EXPECT_EQ(material("materials/fog.json")->color, Fogs[2]);
  EXPECT_TRUE(engine->log().contains("buildingColors has 2 keys, fewer than the 4 road textures"));
  // No road textures at all: nothing of the step changes, and no division by zero.
  makeEngine();
  // The new engine has its own registry, so the registration done in the constructor is repeated
  // before the scene can load.
  game::registerGameTypes(engine->registry());
  SetUp();
  loadAtLevel(6, 0);
  EXPECT_EQ(roadTexture(), "none");
  EXPECT_EQ(material("materials/building.json")->color, Color::white());
  EXPECT_TRUE(engine->log().contains("roadTextures is empty"));
  // With four textures level 6 would be step 1; a count of 0 gives step 0.
  EXPECT_EQ(EnvManager::themeStep(6, 0), 0);
}

TEST_F(EnvManagerTest, AGradientOutOfOrderIsRefusedWithTheField) {
  // Key 1 at 0.2 lies before key 0 at 0.5. The whole scene load fails, and the log names the
  // component, the field and both keys, counted from 0.
  assets.write("scenes/bad.json", R"({"objects": [{"name": "Theme", "components": [{"type": "EnvManager",
      "buildingColors": {"keys": [{"color": "#ffffff", "time": 0.5}, {"color": "#000000", "time": 0.2}]}}]}]})");
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  EXPECT_TRUE(engine->log().contains("EnvManager.buildingColors: keys: key 1 comes before key 0")) << engine->log().captured().back();
}

}  // namespace
}  // namespace sr::test
