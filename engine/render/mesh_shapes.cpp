#include "engine/render/mesh_shapes.h"

#include "engine/math/scalar.h"

#include <cassert>
#include <cmath>

namespace sr {

namespace {

std::uint32_t vertexCount(const Mesh& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.push_back(a);
  mesh.indices.push_back(b);
  mesh.indices.push_back(c);
}

void finish(Mesh& mesh) {
  mesh.subMeshes.assign(1, SubMesh{0, static_cast<std::uint32_t>(mesh.indices.size())});
}

// A grid of rows x columns vertices (row-major) stitched into quads. Seen from the side the
// normals point to, columns run left to right and rows bottom to top, so the quad
// (bottom-left, bottom-right, top-right, top-left) is counter-clockwise on screen. Rows whose
// vertices all sit on one point (a pole) get one triangle per quad, not a degenerate pair.
void stitchGrid(Mesh& mesh, std::uint32_t first, int rows, int columns, bool firstRowIsPoint,
                bool lastRowIsPoint) {
  auto at = [&](int row, int column) {
    return first + static_cast<std::uint32_t>(row * columns + column);
  };
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      std::uint32_t bl = at(r, c), br = at(r, c + 1), tr = at(r + 1, c + 1), tl = at(r + 1, c);
      if (!(r == 0 && firstRowIsPoint)) addTriangle(mesh, bl, br, tr);
      if (!(r + 2 == rows && lastRowIsPoint)) addTriangle(mesh, bl, tr, tl);
    }
}

// One row of a round shape: `segments` + 1 vertices around y (the last repeats the first
// with u = 1, so the texture does not wrap backwards across the seam). Angle 0 is +x and
// the angle grows towards +z, which is to the right as seen from outside.
void addRing(Mesh& mesh, int segments, float y, float radius, float normalY, float normalRadial, float v) {
  for (int j = 0; j <= segments; ++j) {
    float u = static_cast<float>(j) / static_cast<float>(segments);
    float angle = u * 2.0f * Pi;
    float c = std::cos(angle), s = std::sin(angle);
    Vec3 normal = Vec3{c * normalRadial, normalY, s * normalRadial}.normalized();
    mesh.vertices.push_back({{c * radius, y, s * radius}, normal, {u, v}});
  }
}

}  // namespace

Mesh makeBox(const BoxShape& shape) {
  struct Face {
    Vec3 normal, right, up;  // right = cross(normal, up): counter-clockwise seen from outside
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  Mesh mesh;
  const Vec3 half = shape.size * 0.5f;
  for (const Face& f : faces) {
    std::uint32_t first = vertexCount(mesh);
    const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (Vec2 k : corners)
      mesh.vertices.push_back({scaled(half, f.normal + f.right * k.x + f.up * k.y), f.normal,
                               {(k.x + 1) * 0.5f, (k.y + 1) * 0.5f}});
    addTriangle(mesh, first, first + 1, first + 2);
    addTriangle(mesh, first, first + 2, first + 3);
  }
  finish(mesh);
  return mesh;
}

Mesh makeSphere(const SphereShape& shape) {
  assert(shape.segments >= 3 && shape.rings >= 2 && shape.radius > 0);
  Mesh mesh;
  for (int i = 0; i <= shape.rings; ++i) {
    float v = static_cast<float>(i) / static_cast<float>(shape.rings);
    float polar = v * Pi;  // 0 at the bottom pole
    float ny = -std::cos(polar), radial = std::sin(polar);
    addRing(mesh, shape.segments, ny * shape.radius, radial * shape.radius, ny, radial, v);
  }
  stitchGrid(mesh, 0, shape.rings + 1, shape.segments + 1, true, true);
  finish(mesh);
  return mesh;
}

Mesh makeCapsule(const CapsuleShape& shape) {
  assert(shape.segments >= 3 && shape.rings >= 2 && shape.rings % 2 == 0 && shape.radius > 0 &&
         shape.height >= 2 * shape.radius);
  Mesh mesh;
  const float straight = shape.height * 0.5f - shape.radius;  // half the length of the tube
  const int half = shape.rings / 2;
  // The bottom cap up to its equator, then the top cap from its equator: the equator row is
  // there twice, and the band between the two copies is the straight tube (of zero height
  // when height = 2 * radius, which keeps the triangle count the same for every height).
  for (int i = 0; i <= shape.rings + 1; ++i) {
    int polarStep = i <= half ? i : i - 1;
    float centre = i <= half ? -straight : straight;
    float polar = static_cast<float>(polarStep) / static_cast<float>(shape.rings) * Pi;
    float ny = -std::cos(polar), radial = std::sin(polar);
    float y = centre + ny * shape.radius;
    addRing(mesh, shape.segments, y, radial * shape.radius, ny, radial,
            (y + shape.height * 0.5f) / shape.height);
  }
  stitchGrid(mesh, 0, shape.rings + 2, shape.segments + 1, true, true);
  finish(mesh);
  return mesh;
}

Mesh makeCylinder(const CylinderShape& shape) {
  assert(shape.segments >= 3 && shape.radius > 0 && shape.height > 0);
  Mesh mesh;
  const float h = shape.height * 0.5f;
  const float top = shape.topRadius < 0 ? shape.radius : shape.topRadius;
  // A tapered side leans back: its normal rises by the radius lost per unit of height.
  const float rise = (shape.radius - top) / shape.height;
  addRing(mesh, shape.segments, -h, shape.radius, rise, 1, 0);
  addRing(mesh, shape.segments, h, top, rise, 1, 1);
  stitchGrid(mesh, 0, 2, shape.segments + 1, false, false);
  // Caps: a centre and their own ring, so the edge stays sharp. A cone has no top cap.
  for (float side : {1.0f, -1.0f}) {
    const float radius = side > 0 ? top : shape.radius;
    if (radius <= 0) continue;
    std::uint32_t centre = vertexCount(mesh);
    mesh.vertices.push_back({{0, side * h, 0}, {0, side, 0}, {0.5f, 0.5f}});
    std::uint32_t ring = vertexCount(mesh);
    for (int j = 0; j < shape.segments; ++j) {
      float angle = static_cast<float>(j) / static_cast<float>(shape.segments) * 2.0f * Pi;
      float c = std::cos(angle), s = std::sin(angle);
      mesh.vertices.push_back({{c * radius, side * h, s * radius}, {0, side, 0},
                               {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int j = 0; j < shape.segments; ++j) {
      std::uint32_t a = ring + static_cast<std::uint32_t>(j);
      std::uint32_t b = ring + static_cast<std::uint32_t>((j + 1) % shape.segments);
      // Seen from above the angle grows counter-clockwise, so the top cap takes the ring in
      // order and the bottom cap, seen from below, in reverse.
      if (side > 0) addTriangle(mesh, centre, a, b);
      else addTriangle(mesh, centre, b, a);
    }
  }
  finish(mesh);
  return mesh;
}

Mesh makePlane(const PlaneShape& shape) {
  assert(shape.subdivisions >= 1);
  Mesh mesh;
  const int n = shape.subdivisions;
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(n);
      float v = static_cast<float>(r) / static_cast<float>(n);
      mesh.vertices.push_back({{(u - 0.5f) * shape.size.x, 0, (v - 0.5f) * shape.size.y}, {0, 1, 0}, {u, v}});
    }
  stitchGrid(mesh, 0, n + 1, n + 1, false, false);
  finish(mesh);
  return mesh;
}

Mesh makeQuad(const QuadShape& shape) {
  Mesh mesh;
  const Vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 k : corners)
    mesh.vertices.push_back({{(k.x - 0.5f) * shape.size.x, (k.y - 0.5f) * shape.size.y, 0}, {0, 0, -1}, k});
  addTriangle(mesh, 0, 1, 2);
  addTriangle(mesh, 0, 2, 3);
  finish(mesh);
  return mesh;
}

void makeFlatShaded(Mesh& mesh) {
  std::vector<Vertex> flat;
  flat.reserve(mesh.indices.size());
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vertex a = mesh.vertices[mesh.indices[t]];
    Vertex b = mesh.vertices[mesh.indices[t + 1]];
    Vertex c = mesh.vertices[mesh.indices[t + 2]];
    // Front faces wind clockwise around their normal in the right-handed sense (mesh.h).
    Vec3 face = -cross(b.position - a.position, c.position - a.position);
    Vec3 normal = face.lengthSquared() > 1e-20f ? face.normalized()
                                                : (a.normal + b.normal + c.normal).normalized();
    a.normal = b.normal = c.normal = normal;
    flat.push_back(a);
    flat.push_back(b);
    flat.push_back(c);
  }
  mesh.vertices = std::move(flat);
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) mesh.indices[i] = static_cast<std::uint32_t>(i);
}

}  // namespace sr
