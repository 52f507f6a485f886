// Procedural meshes: every shape, at its defaults and with odd parameters, is a closed set of
// well-formed triangles whose winding agrees with its normals (a backend culls back faces,
// so one wrong winding makes a face vanish), whose bounds are the size asked for, and whose
// triangle count is the one mesh_shapes.h promises.
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_shapes.h"

#include "engine/assets/asset_loader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace sr::test {
namespace {

struct ShapeCase {
  const char* name;
  std::function<Mesh()> build;
  int triangleCount;
  Vec3 boundsMin, boundsMax;
  int degenerateCount = 0;  // triangles of zero area
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class MeshShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShape, IsWellFormed) {
  const ShapeCase& c = GetParam();
  const Mesh mesh = c.build();

  ASSERT_EQ(mesh.subMeshes.size(), 1u);
  EXPECT_EQ(mesh.subMeshes[0].firstIndex, 0u);
  EXPECT_EQ(mesh.subMeshes[0].indexCount, mesh.indices.size());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  EXPECT_EQ(mesh.triangleCount(), c.triangleCount);

  Vec3 lo = mesh.vertices.at(0).position, hi = lo;
  for (const Vertex& v : mesh.vertices) {
    EXPECT_NEAR(v.normal.length(), 1.0f, 1e-5f);
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
    EXPECT_GE(v.uv.y, 0.0f);
    EXPECT_LE(v.uv.y, 1.0f);
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  expectNear(lo, c.boundsMin, 1e-5f, "bounds min");
  expectNear(hi, c.boundsMax, 1e-5f, "bounds max");

  int wrongWinding = 0, degenerate = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    ASSERT_LT(ia, mesh.vertices.size());
    ASSERT_LT(ib, mesh.vertices.size());
    ASSERT_LT(ic, mesh.vertices.size());
    const Vertex &a = mesh.vertices[ia], &b = mesh.vertices[ib], &c2 = mesh.vertices[ic];
    const Vec3 face = cross(b.position - a.position, c2.position - a.position);
    if (face.length() < 1e-9f) {
      ++degenerate;
      continue;
    }
    // mesh.h: counter-clockwise on screen is dot(cross(b - a, c - a), outward) < 0.
    const Vec3 outward = a.normal + b.normal + c2.normal;
    if (dot(face, outward) >= 0) ++wrongWinding;
  }
  EXPECT_EQ(wrongWinding, 0);
  EXPECT_EQ(degenerate, c.degenerateCount);
}

const ShapeCase shapeCases[] = {
    {"Box", [] { return makeBox(); }, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"LongBox", [] { return makeBox({{2, 4, 8}}); }, 12, {-1, -2, -4}, {1, 2, 4}},
    {"Sphere", [] { return makeSphere(); }, 2 * 24 * 15, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    // Four segments put vertices exactly on the x and z axes, so the bounds are exact.
    {"CoarseSphere", [] { return makeSphere({2, 4, 2}); }, 2 * 4 * 1, {-2, -2, -2}, {2, 2, 2}},
    {"Capsule", [] { return makeCapsule(); }, 2 * 24 * 16, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"TallCapsule", [] { return makeCapsule({0.25f, 3, 8, 4}); }, 2 * 8 * 4, {-0.25f, -1.5f, -0.25f},
     {0.25f, 1.5f, 0.25f}},
    // Height = 2 * radius: the tube has zero length, its triangles zero area, so that every
    // height gives the same triangle list.
    {"CapsuleWithoutTube", [] { return makeCapsule({0.5f, 1, 8, 4}); }, 2 * 8 * 4,
     {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 2 * 8},
    {"Cylinder", [] { return makeCylinder(); }, 4 * 24, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"ThinCylinder", [] { return makeCylinder({0.1f, 0.5f, 4}); }, 4 * 4, {-0.1f, -0.25f, -0.1f},
     {0.1f, 0.25f, 0.1f}},
    // A cone: the side's top ring collapses to the apex, so one triangle of each side quad
    // has no area, and there is no top cap.
    {"Cone", [] { return makeCylinder({0.5f, 1, 4, 0}); }, 3 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4},
    {"TaperedPost", [] { return makeCylinder({0.5f, 2, 4, 0.25f}); }, 4 * 4, {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f}},
    {"Plane", [] { return makePlane(); }, 2, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {"Road", [] { return makePlane({{6, 200}, 5}); }, 2 * 25, {-3, 0, -100}, {3, 0, 100}},
    {"Quad", [] { return makeQuad({{2, 1}}); }, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}},
    {"FlatSphere",
     [] {
       Mesh m = makeSphere({0.5f, 8, 4});
       makeFlatShaded(m);
       return m;
     },
     2 * 8 * 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShape, ::testing::ValuesIn(shapeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Faceted shading keeps every triangle where it was and gives its three corners the face's
// own normal.
TEST(MeshShapes, FlatShadingGivesEachTriangleItsFaceNormal) {
  const Mesh smooth = makeSphere({0.5f, 6, 4});
  Mesh flat = smooth;
  makeFlatShaded(flat);
  ASSERT_EQ(flat.triangleCount(), smooth.triangleCount());
  ASSERT_EQ(flat.vertices.size(), flat.indices.size());
  for (std::size_t t = 0; t < flat.indices.size(); t += 3) {
    const Vertex &a = flat.vertices[t], &b = flat.vertices[t + 1], &c = flat.vertices[t + 2];
    EXPECT_EQ(a.position, smooth.vertices[smooth.indices[t]].position);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.normal, c.normal);
    EXPECT_NEAR(dot(a.normal, b.position - a.position), 0.0f, 1e-5f);
    EXPECT_NEAR(dot(a.normal, c.position - a.position), 0.0f, 1e-5f);
  }
}

// The library: one mesh per name, bounds and ids filled in, recipes read once and refused
// with the file, position and field.
class MeshLibraryTest : public ::testing::Test {
 protected:
  TempFolder folder;
  AssetLoader assets{folder.str()};
  MeshLibrary meshes{assets};
};

TEST_F(MeshLibraryTest, SharesEachMeshByNameWithBoundsAndId) {
  std::string error;
  MeshRef box = meshes.get("box", &error);
  ASSERT_TRUE(box) << error;
  EXPECT_EQ(meshes.get("box", &error), box);
  EXPECT_EQ(box->name, "box");
  EXPECT_EQ(box->boundsMin, (Vec3{-0.5f, -0.5f, -0.5f}));
  EXPECT_EQ(box->boundsMax, (Vec3{0.5f, 0.5f, 0.5f}));

  folder.write("meshes/gem.json", R"({"shape": "sphere", "radius": 0.35, "segments": 6, "rings": 4, "flat": true})");
  MeshRef gem = meshes.get("meshes/gem.json", &error);
  ASSERT_TRUE(gem) << error;
  EXPECT_NE(gem->id, box->id);
  EXPECT_EQ(gem->triangleCount(), 2 * 6 * 3);
  EXPECT_EQ(gem->vertices.size(), gem->indices.size());  // faceted
  EXPECT_NEAR(gem->boundsMax.y, 0.35f, 1e-6f);
  EXPECT_EQ(meshes.get("meshes/gem.json", &error), gem);

  EXPECT_FALSE(meshes.get("cube", &error));
  EXPECT_NE(error.find("unknown mesh \"cube\""), std::string::npos) << error;
  EXPECT_FALSE(meshes.add("sphere", makeBox(), &error));  // built-in names are taken
}

struct BadRecipe {
  const char* name;
  const char* text;
  const char* where;     // file:line:column of the faulty value
  const char* fragment;  // the field and what was expected
};
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.name; }

class MeshRecipeRefusal : public MeshLibraryTest, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(MeshRecipeRefusal, NamesFilePositionAndField) {
  folder.write("meshes/bad.json", GetParam().text);
  std::string error;
  EXPECT_FALSE(meshes.get("meshes/bad.json", &error));
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
  EXPECT_EQ(meshes.meshCount(), 0);  // nothing kept
}

const BadRecipe badMeshRecipes[] = {
    {"UnknownShape", "{\"shape\": \"cone\"}", "assets/meshes/bad.json:1:11", "shape: expected one of"},
    {"MissingShape", "{\"radius\": 1}", "assets/meshes/bad.json:1:1", "shape: missing"},
    {"FieldOfAnotherShape", "{\"shape\": \"box\",\n \"radius\": 1}", "assets/meshes/bad.json:2:12",
     "unknown field \"radius\""},
    {"TooManySegments", "{\"shape\": \"sphere\", \"segments\": 10000}", "assets/meshes/bad.json:1:",
     "segments: expected a whole number from 3 to 256, got 10000"},
    {"HugeRadius", "{\"shape\": \"sphere\", \"radius\": 1e300}", "assets/meshes/bad.json:1:",
     "radius: expected a number from"},
    {"OddCapsuleRings", "{\"shape\": \"capsule\", \"rings\": 5}", "assets/meshes/bad.json:1:",
     "rings: expected an even number"},
    {"ShortCapsule", "{\"shape\": \"capsule\", \"radius\": 1, \"height\": 1.5}", "assets/meshes/bad.json:1:",
     "height: expected at least twice the radius"},
    {"NegativeTopRadius", "{\"shape\": \"cylinder\", \"topRadius\": -0.5}", "assets/meshes/bad.json:1:",
     "topRadius: expected a number from 0 to"},
    {"ConeOfABox", "{\"shape\": \"box\", \"topRadius\": 0}", "assets/meshes/bad.json:1:",
     "unknown field \"topRadius\""},
    {"FlatBox", "{\"shape\": \"box\", \"size\": [1, 0, 1]}", "assets/meshes/bad.json:1:",
     "size: expected three positive sizes"},
};

INSTANTIATE_TEST_SUITE_P(Recipes, MeshRecipeRefusal, ::testing::ValuesIn(badMeshRecipes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace sr::test
