/*
 * Gives each mesh key one shared, immutable mesh. Built-in shapes and recipe files are built when
 * first asked for, while meshes made by code come in through add(). All three routes end in
 * store(), which sets the name, id and bounds before the mesh becomes const. A recipe is checked
 * field by field before its shape is built, so a refused one leaves nothing in the map.
 */
#include "engine/render/mesh_library.h"

#include "engine/assets/asset_loader.h"
#include "engine/render/mesh_shapes.h"
#include "engine/assets/asset_reader.h"
#include "engine/render/recipe_path.h"

#include <algorithm>
#include <cassert>

namespace sr {

namespace {

constexpr const char* builtInNames[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};

// `name` must be one of builtInNames. The quad is the fall-through, so a name added to that list
// without a branch here would come out as a quad.
Mesh buildBuiltIn(std::string_view name) {
  if (name == "box") return makeBox();
  if (name == "sphere") return makeSphere();
  if (name == "capsule") return makeCapsule();
  if (name == "cylinder") return makeCylinder();
  if (name == "plane") return makePlane();
  return makeQuad();
}

// Sizes and counts a recipe may ask for: large enough for any prop, small enough that a typo
// (segments: 10000) is caught rather than built.
constexpr float maxSizeMetres = 10000;
constexpr int maxSegments = 256;

// The size is optional: when it is absent, the value the caller passed in stays and is the one
// tested. Zero, negative and NaN sizes all fail the comparisons.
bool readSize3(AssetReader& r, Vec3& size) {
  if (!r.read("size", size, false)) return false;
  if (size.x > 0 && size.y > 0 && size.z > 0) return true;
  return r.refuseField(*r.member("size"), "size", "expected three positive sizes [x, y, z]");
}

bool readSize2(AssetReader& r, Vec2& size) {
  if (!r.read("size", size, false)) return false;
  if (size.x > 0 && size.y > 0) return true;
  return r.refuseField(*r.member("size"), "size", "expected two positive sizes");
}

// Reads a recipe into `mesh`; false after the reader refused a field.
bool buildFromRecipe(AssetReader& r, Mesh& mesh) {
  // This first check takes the keys of all shapes together; each branch then narrows them with
  // onlyKeys. A box with "segments" passes here and is refused in the box branch. A new shape's
  // keys must be added in both places.
  if (!r.expectObject({"shape", "size", "radius", "topRadius", "height", "segments", "rings", "subdivisions", "flat"}))
    return false;
  std::string shape;
  if (!r.read("shape", shape, true)) return false;
  bool flat = false;
  if (!r.read("flat", flat, false)) return false;
  if (shape == "box") {
    BoxShape s;
    if (!r.onlyKeys({"shape", "size", "flat"}) || !readSize3(r, s.size)) return false;
    mesh = makeBox(s);
  } else if (shape == "sphere") {
    SphereShape s;
    if (!r.onlyKeys({"shape", "radius", "segments", "rings", "flat"}) ||
        !r.readNumber("radius", s.radius, 1e-4f, maxSizeMetres, false) ||
        !r.readInt("segments", s.segments, 3, maxSegments, false) ||
        !r.readInt("rings", s.rings, 2, maxSegments, false))
      return false;
    mesh = makeSphere(s);
  } else if (shape == "capsule") {
    // The least height, 2e-4, is twice the least radius, 1e-4, so the smallest capsule that passes
    // the ranges also meets the rule about its caps below.
    CapsuleShape s;
    if (!r.onlyKeys({"shape", "radius", "height", "segments", "rings", "flat"}) ||
        !r.readNumber("radius", s.radius, 1e-4f, maxSizeMetres, false) ||
        !r.readNumber("height", s.height, 2e-4f, maxSizeMetres, false) ||
        !r.readInt("segments", s.segments, 3, maxSegments, false) ||
        !r.readInt("rings", s.rings, 2, maxSegments, false))
      return false;
    if (s.rings % 2 != 0)
      return r.refuseField(*r.member("rings"), "rings", "expected an even number (half for each cap)");
    // Radius 0.5 needs a height of at least 1: exactly 1 passes and leaves no straight part
    // between the caps, 0.8 is refused.
    if (s.height < 2 * s.radius) {
      // A recipe may give only a radius, too large for the default height. There is then no
      // "height" member to point at, so the refusal is placed at the radius.
      const nlohmann::json* at = r.member("height") ? r.member("height") : r.member("radius");
      return r.refuseField(*at, "height", "expected at least twice the radius (the two caps)");
    }
    mesh = makeCapsule(s);
  } else if (shape == "cylinder") {
    // Only topRadius may be 0, which closes the top to a point and makes a cone.
    CylinderShape s;
    if (!r.onlyKeys({"shape", "radius", "topRadius", "height", "segments", "flat"}) ||
        !r.readNumber("radius", s.radius, 1e-4f, maxSizeMetres, false) ||
        !r.readNumber("topRadius", s.topRadius, 0, maxSizeMetres, false) ||
        !r.readNumber("height", s.height, 1e-4f, maxSizeMetres, false) ||
        !r.readInt("segments", s.segments, 3, maxSegments, false))
      return false;
    mesh = makeCylinder(s);
  } else if (shape == "plane") {
    PlaneShape s;
    if (!r.onlyKeys({"shape", "size", "subdivisions", "flat"}) || !readSize2(r, s.size) ||
        !r.readInt("subdivisions", s.subdivisions, 1, maxSegments, false))
      return false;
    mesh = makePlane(s);
  } else if (shape == "quad") {
    QuadShape s;
    if (!r.onlyKeys({"shape", "size", "flat"}) || !readSize2(r, s.size)) return false;
    mesh = makeQuad(s);
  } else {
    return r.refuseField(*r.member("shape"), "shape",
                         "expected one of \"box\" \"sphere\" \"capsule\" \"cylinder\" \"plane\" \"quad\", got " +
                             describeJson(*r.member("shape")));
  }
  // Done once for whichever shape was built, and before store(), so the bounds are taken from the
  // final vertices.
  if (flat) makeFlatShaded(mesh);
  return true;
}

}  // namespace

bool MeshLibrary::isBuiltInName(std::string_view name) {
  return std::find(std::begin(builtInNames), std::end(builtInNames), name) != std::end(builtInNames);
}

// The map comes first, so a key that has been built or loaded keeps returning the same mesh with
// the same id, and a backend's upload for that id stays valid.
MeshRef MeshLibrary::get(std::string_view key, std::string* error) {
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  if (isBuiltInName(key)) return store(std::string(key), buildBuiltIn(key));
  if (isRecipePath(key)) return loadRecipe(std::string(key), error);
  if (error) {
    *error = "unknown mesh \"" + std::string(key) +
             "\" (expected box, sphere, capsule, cylinder, plane, quad, a mesh recipe path "
             "ending in .json, or a mesh added by code)";
  }
  return nullptr;
}

MeshRef MeshLibrary::add(std::string name, Mesh mesh, std::string* error) {
  // The built-in test is needed beside the map lookup: until someone asks for "box" it is not in
  // the map, and a mesh added under that name would then be returned in its place.
  if (name.empty() || isBuiltInName(name) || isRecipePath(name) || meshes_.count(name) > 0) {
    if (error) *error = "cannot add mesh \"" + name + "\": the name is empty, built in, a file path or taken";
    return nullptr;
  }
  // One range over the whole index list, so a mesh of 36 indices becomes a single sub-mesh {0,
  // 36}.
  if (mesh.subMeshes.empty()) mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
  // The check exists only in builds with asserts on; maybe_unused covers the others, where the
  // loop variable goes unread. Callers must pass indices below the vertex count.
  for ([[maybe_unused]] std::uint32_t i : mesh.indices) assert(i < mesh.vertices.size());
  return store(std::move(name), std::move(mesh));
}

// The name must not be in the map yet, as emplace would keep the old entry while returning the new
// mesh. No sub-mesh is added here, so the shape builders have to supply their own.
MeshRef MeshLibrary::store(std::string name, Mesh mesh) {
  mesh.name = name;
  mesh.id = nextId_++;
  if (!mesh.vertices.empty()) {
    // Starts from a real vertex rather than zero: a mesh spanning x from 2 to 5 would otherwise
    // get a minimum of 0. A mesh without vertices keeps the bounds it came with.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices[0].position;
    for (const Vertex& v : mesh.vertices) {
      mesh.boundsMin = {std::min(mesh.boundsMin.x, v.position.x), std::min(mesh.boundsMin.y, v.position.y),
                        std::min(mesh.boundsMin.z, v.position.z)};
      mesh.boundsMax = {std::max(mesh.boundsMax.x, v.position.x), std::max(mesh.boundsMax.y, v.position.y),
                        std::max(mesh.boundsMax.z, v.position.z)};
    }
  }
  auto ref = std::make_shared<const Mesh>(std::move(mesh));
  meshes_.emplace(std::move(name), ref);
  return ref;
}

MeshRef MeshLibrary::loadRecipe(const std::string& path, std::string* error) {
  std::string readError;
  auto document = assets_.readJson(path, &readError);
  if (!document) {
    if (error) *error = readError;
    return nullptr;
  }
  AssetReader reader(*document);
  Mesh mesh;
  if (!buildFromRecipe(reader, mesh)) {
    if (error) *error = reader.error();
    return nullptr;
  }
  return store(path, std::move(mesh));
}

}  // namespace sr
