#pragma once
// Procedural shapes: the meshes the game is built from (a box for walls and blocks, a sphere
// for gems and heads, a capsule for bodies, a cylinder for posts, a plane for the road, a
// quad for labels and sprites). Each builder takes its parameters with defaults and returns
// a mesh with one sub-mesh, centred on the origin, following the conventions of mesh.h.
// Called by the MeshLibrary at load time, never per frame.
//
// Default sizes: box 1 x 1 x 1; sphere radius 0.5; capsule radius 0.5, height 2 along y
// (caps included); cylinder radius 0.5 (its top's too), height 2 along y; plane 1 x 1 on x-z facing +y;
// quad 1 x 1 on x-y facing -z (towards a camera that looks along +z).

#include "engine/render/mesh.h"

namespace sr {

struct BoxShape {
  Vec3 size{1, 1, 1};
};

struct SphereShape {
  float radius = 0.5f;
  int segments = 24;  // around y; at least 3
  int rings = 16;     // pole to pole; at least 2
};

struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;  // end to end, at least 2 * radius
  int segments = 24;    // around y; at least 3
  int rings = 16;       // over both caps; even, at least 2
};

struct CylinderShape {
  float radius = 0.5f;  // of the bottom
  float height = 2.0f;
  int segments = 24;  // at least 3
  // The radius of the top: below 0 the same as the bottom's, 0 a cone (spikes, roofs), in
  // between a tapered post.
  float topRadius = -1;
};

struct PlaneShape {
  Vec2 size{1, 1};       // along x and z
  int subdivisions = 1;  // cells along each side; at least 1
};

struct QuadShape {
  Vec2 size{1, 1};  // along x and y
};

// Triangle counts: box 12; sphere 2 * segments * (rings - 1); capsule 2 * segments * rings;
// cylinder 4 * segments (a cone: 3 * segments, one of each side quad's two degenerate); plane 2 * subdivisions^2; quad 2. Parameters outside the ranges
// above are a programmer error (asserted); recipes check them before calling.
Mesh makeBox(const BoxShape& shape = {});
Mesh makeSphere(const SphereShape& shape = {});
Mesh makeCapsule(const CapsuleShape& shape = {});
Mesh makeCylinder(const CylinderShape& shape = {});
Mesh makePlane(const PlaneShape& shape = {});
Mesh makeQuad(const QuadShape& shape = {});

// Gives every triangle its own three vertices with the face normal: a faceted look (a cut
// gem) from any shape. Keeps the sub-mesh ranges.
void makeFlatShaded(Mesh& mesh);

}  // namespace sr
