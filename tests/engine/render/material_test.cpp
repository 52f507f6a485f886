// Materials as a level uses them: renderers in a scene file name material files, every
// renderer naming one file shares one material, so recolouring it (the level's buildings)
// recolours them all in the next frame, while a renderer's own copy (a score block that
// lights up) changes that renderer alone. Bad material files and unknown names are refused
// with their place.
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_recipe.h"

#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

// The instance colour the last frame drew `object` with (its first material slot).
std::optional<Color> drawnColor(const RenderFrame& frame, const Object& object) {
  const Vec3 p = object.position();
  for (std::size_t i = 0; i < frame.instanceTransforms.size(); ++i) {
    const Mat4& m = frame.instanceTransforms[i];
    if (Vec3{m.m[12], m.m[13], m.m[14]} == p) return frame.instanceColors[i];
  }
  return std::nullopt;
}

class MaterialTest : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("textures/road.json", R"({"pattern": "stripes", "width": 8, "height": 1,
        "colors": ["#303030", "#ffffff"], "widths": [7, 1]})");
    assets.write("materials/building.json", R"({"color": "#808080"})");
    assets.write("materials/road.json", R"({"color": "#ffffff", "mainTexture": "textures/road.json", "tiling": [1, 40]})");
    // The camera stands back far enough to see every object of the tests.
    assets.write("scenes/level.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -60], "components": [{"type": "Camera"}]},
        {"name": "BuildingA", "position": [-8, 0, 10], "components": [
          {"type": "MeshRenderer", "mesh": "box", "material": "materials/building.json"}]},
        {"name": "BuildingB", "position": [8, 0, 30], "components": [
          {"type": "MeshRenderer", "mesh": "box", "materials": ["materials/building.json"]}]},
        {"name": "Road", "position": [0, 0, 50], "components": [
          {"type": "MeshRenderer", "mesh": "plane", "material": "materials/road.json"}]}]})");
    writeBuildList({"scenes/level.json", "scenes/bad.json"});
    ASSERT_TRUE(engine->scenes().load(0));
    frames(1);
  }

  MeshRenderer& renderer(const std::string& path) { return *find(path)->get<MeshRenderer>(); }
  const RenderFrame& frame() { return engine->render().lastFrame(); }
  Color drawn(const std::string& path) { return drawnColor(frame(), *find(path)).value_or(Color::clear()); }
};

TEST_F(MaterialTest, RenderersNamingOneFileShareOneMaterial) {
  std::string error;
  MaterialRef building = engine->render().materials().get("materials/building.json", &error);
  ASSERT_TRUE(building) << error;
  EXPECT_EQ(renderer("BuildingA").sharedMaterial(), building);
  EXPECT_EQ(renderer("BuildingB").sharedMaterial(), building);
  EXPECT_NEAR(building->color.r, 128.0f / 255.0f, 1e-6f);

  MaterialRef road = renderer("Road").sharedMaterial();
  ASSERT_TRUE(road && road->mainTexture);
  EXPECT_EQ(road->mainTexture->name, "textures/road.json");
  EXPECT_EQ(road->tiling, (Vec2{1, 40}));
}

TEST_F(MaterialTest, ChangingASharedMaterialChangesEveryRendererOfIt) {
  const Color themed{0.9f, 0.4f, 0.2f, 1};
  renderer("BuildingA").sharedMaterial()->color = themed;
  frames(1);
  EXPECT_EQ(drawn("BuildingA"), themed);
  EXPECT_EQ(drawn("BuildingB"), themed);
  EXPECT_EQ(drawn("Road"), Color::white());

  // Swapping the road's texture is seen the same way: the batch draws the new one.
  std::string error;
  TextureRecipe plain;
  TextureRef next = engine->render().textures().add("Plain", plain, &error);
  ASSERT_TRUE(next) << error;
  renderer("Road").sharedMaterial()->mainTexture = next;
  frames(1);
  bool found = false;
  for (const DrawBatch& b : frame().batches)
    if (b.mesh == renderer("Road").mesh().get()) found = b.material->mainTexture == next;
  EXPECT_TRUE(found);
}

TEST_F(MaterialTest, AnOwnCopyChangesOneRendererAndStillBatchesWithItsOrigin) {
  MeshRenderer& a = renderer("BuildingA");
  const MaterialRef shared = a.sharedMaterial();
  Material* own = a.ownMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(a.ownMaterial(), own);  // made once
  EXPECT_TRUE(a.ownsMaterial());
  EXPECT_EQ(a.sharedMaterial(), shared);
  EXPECT_EQ(own->origin(), shared);

  const Color yellow{1, 1, 0, 1};
  own->color = yellow;
  frames(1);
  EXPECT_EQ(drawn("BuildingA"), yellow);
  EXPECT_EQ(drawn("BuildingB"), shared->color);
  ASSERT_EQ(frame().batches.size(), 2u);  // the boxes in one batch, the road in another

  // A copy that draws differently (its own texture) needs its own batch.
  own->mainTexture = renderer("Road").sharedMaterial()->mainTexture;
  frames(1);
  EXPECT_EQ(frame().batches.size(), 3u);

  // Putting a shared material back drops the copy.
  a.setSharedMaterial(shared);
  EXPECT_FALSE(a.ownsMaterial());
  frames(1);
  EXPECT_EQ(drawn("BuildingA"), shared->color);
  EXPECT_EQ(frame().batches.size(), 2u);
}

TEST_F(MaterialTest, AListOfMaterialsDrawsOneSubMeshEach) {
  // A body in two parts: the first triangle is skin, the second cloth.
  Mesh twoParts = makeQuad();
  twoParts.subMeshes = {{0, 3}, {3, 3}};
  std::string error;
  MeshRef body = engine->render().meshes().add("Body", std::move(twoParts), &error);
  ASSERT_TRUE(body) << error;
  MaterialRef skin = engine->render().materials().create("Skin", {1, 0.8f, 0.6f, 1}, &error);
  MaterialRef cloth = engine->render().materials().create("Cloth", {0, 0, 1, 1}, &error);
  MaterialRef extra = engine->render().materials().create("Extra", {1, 0, 0, 1}, &error);

  Object& enemy = world().create("Enemy");
  MeshRenderer& r = enemy.add<MeshRenderer>();
  r.setMesh(body);
  r.setSharedMaterials({skin, cloth, extra});  // the third slot has no sub-mesh to draw
  frames(1);
  int drawnParts = 0;
  for (const DrawBatch& b : frame().batches) {
    if (b.mesh != body.get()) continue;
    ++drawnParts;
    EXPECT_EQ(b.material, b.subMesh == 0 ? skin.get() : cloth.get());
    EXPECT_EQ(b.instanceCount, 1u);
  }
  EXPECT_EQ(drawnParts, 2);

  // Sealed: every slot replaced at once.
  MaterialRef stone = engine->render().materials().create("Stone", {0.5f, 0.5f, 0.5f, 1}, &error);
  r.setSharedMaterials({stone, stone});
  EXPECT_EQ(r.material(0), stone);
  EXPECT_EQ(r.material(1), stone);
}

struct BadMaterial {
  const char* name;
  const char* text;
  std::vector<const char*> fragments;  // each must appear in the refusal
};
void PrintTo(const BadMaterial& c, std::ostream* os) { *os << c.name; }

class MaterialFileRefusal : public MaterialTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(MaterialFileRefusal, NamesTheMaterialFileAndField) {
  assets.write("textures/broken.json", "{\"pattern\": \"solid\", \"width\": 1,\n \"height\": -1, \"colors\": [\"#ffffff\"]}");
  assets.write("materials/bad.json", GetParam().text);
  std::string error;
  EXPECT_FALSE(engine->render().materials().get("materials/bad.json", &error));
  for (const char* f : GetParam().fragments) EXPECT_NE(error.find(f), std::string::npos) << error << "\nlacks: " << f;
}

const BadMaterial badMaterials[] = {
    {"MissingColor", R"({"tiling": [1, 1]})", {"assets/materials/bad.json:1:1", "color: missing"}},
    {"BadColor", "{\n \"color\": \"red\"}", {"assets/materials/bad.json:2:11", "color: expected a colour"}},
    {"ZeroTiling", "{\"color\": \"#ffffff\",\n \"tiling\": [0, 1]}",
     {"assets/materials/bad.json:2:12", "tiling: expected two positive repeat counts"}},
    {"UnknownTexture", "{\"color\": \"#ffffff\",\n \"mainTexture\": \"road\"}",
     {"assets/materials/bad.json:2:17", "mainTexture: unknown texture \"road\""}},
    // Located twice: where the material names the texture, then the fault in the recipe.
    {"BrokenTexture", "{\"color\": \"#ffffff\",\n \"mainTexture\": \"textures/broken.json\"}",
     {"assets/materials/bad.json:2:17", "assets/textures/broken.json:2:12", "height: expected a whole number"}},
    {"UnknownField", "{\"color\": \"#ffffff\", \"colour\": 1}", {"assets/materials/bad.json:1:", "unknown field \"colour\""}},
};

INSTANTIATE_TEST_SUITE_P(Files, MaterialFileRefusal, ::testing::ValuesIn(badMaterials),
                         [](const auto& test) { return std::string(test.param.name); });

// A scene naming a material or mesh that does not exist is refused as a whole, with the
// scene's place, the object and the field, and the current level stays.
TEST_F(MaterialTest, ASceneNamingAnUnknownMaterialIsRefused) {
  assets.write("scenes/bad.json", "{\"objects\": [{\"name\": \"Wall\", \"components\": [{\"type\": \"MeshRenderer\",\n"
                                  " \"mesh\": \"box\", \"material\": \"materials/missing.json\"}]}]}");
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().load(1));
  frames(1);
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* f : {"assets/scenes/bad.json:2:", "object \"Wall\"", "MeshRenderer.material",
                        "assets/materials/missing.json"})
    EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_NE(find("BuildingA"), nullptr);
  EXPECT_EQ(engine->render().drawnRendererCount(), 3);
}

}  // namespace
}  // namespace sr::test
