#pragma once
// One frame as the GL renderer draws it: the camera, light and fog, the mesh batches
// (opaque, then transparent) with their instance matrices, the particles, the world-space
// texts and the UI, all in flat arrays that are cleared and refilled every frame without
// freeing their memory. The frame builder fills it from the engine's render data and UI;
// GlRenderer::draw reads it.

#include "engine/math/vec.h"
#include "platform/desktop/render/matrix4.h"

#include <cstdint>
#include <vector>

namespace sr {

class GpuMesh;
class GpuTexture;

struct SceneSetup {
  Matrix4 view = identityMatrix();
  Matrix4 projection = identityMatrix();
  Vec3 cameraPosition;
  Vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};  // for camera-facing particles
  Color background = Color::black();
  Vec3 towardsLight{0, 1, 0};  // unit vector from the scene to the light
  Color lightColor = Color::white();
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  bool fogOn = false;
  Color fogColor = Color::white();
  float fogStartMeters = 0, fogEndMeters = 100;
};

struct MaterialLook {
  Color color = Color::white();
  const GpuTexture* texture = nullptr;  // nullptr: plain colour
  bool transparent = false;
  bool lit = true;
  Vec2 uvScale{1, 1}, uvOffset{0, 0};
};

// Instances [firstInstance, firstInstance + instanceCount) of DrawList::instances drawn with
// one mesh range and one material: one instanced draw call.
struct MeshBatch {
  const GpuMesh* mesh = nullptr;
  std::uint32_t firstIndex = 0, indexCount = 0;
  MaterialLook look;
  std::uint32_t firstInstance = 0, instanceCount = 0;
  float farthestMeters = 0;  // transparent batches are drawn farthest first
};

struct ParticleInstance {
  float x, y, z, sizeMeters;
  float r, g, b, a;
};

struct ParticleBatch {
  const GpuTexture* texture = nullptr;  // nullptr: a soft round spot
  bool additive = false;
  std::uint32_t first = 0, count = 0;
};

// A corner of a UI or world-text quad. Four corners a quad, in the order top left, top
// right, bottom right, bottom left. `kind` 0 samples the sprite, 1 the glyph atlas.
struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  float kind;
};

// Quads [firstQuad, firstQuad + quadCount) drawn with one sprite texture (nullptr: white).
struct QuadBatch {
  const GpuTexture* sprite = nullptr;
  std::uint32_t firstQuad = 0, quadCount = 0;
};

struct DrawList {
  bool sceneOn = true;  // false: no camera; only the background colour and the UI
  SceneSetup scene;
  std::vector<Matrix4> instances;
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> transparent;
  std::vector<ParticleInstance> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<QuadVertex> worldTextQuads;  // in world space, drawn after the transparent meshes
  std::vector<QuadVertex> uiQuads;          // in screen pixels, drawn last, in order
  std::vector<QuadBatch> uiBatches;

  void clear() {
    sceneOn = true;
    scene = {};
    instances.clear();
    opaque.clear();
    transparent.clear();
    particles.clear();
    particleBatches.clear();
    worldTextQuads.clear();
    uiQuads.clear();
    uiBatches.clear();
  }
};

}  // namespace sr
