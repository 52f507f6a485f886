#pragma once
// RenderFrame: everything a backend needs to draw one frame, gathered by the RenderSystem in
// the presentation stage: the view, the scene environment, the visible renderers as
// instanced draw batches, and the living particles as camera-facing quads. Flat vectors that the system reuses from frame to frame; a backend
// reads the frame during its calls only and keeps nothing but ids (meshes, textures and
// materials carry ids so uploads can be cached).

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/projection.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <vector>

namespace sr {

struct RenderView {
  CameraPose camera;
  bool fromCamera = false;  // false: there is no main camera; the CameraPose defaults are used
  Mat4 view;                // world to OpenGL eye space (looks along -z), see viewFromPose
  Mat4 projection;          // eye to OpenGL clip space, depth -1..1
  Mat4 viewProjection;      // projection * view
};

// Lighting and fog of the scene (a SceneEnvironment component), or these defaults when the
// scene has none. Fog is linear in the distance from the camera.
struct EnvironmentSettings {
  bool fogEnabled = false;
  Color fogColor{0.72f, 0.80f, 0.88f, 1};
  float fogStartDistance = 30;   // metres: fog begins
  float fogEndDistance = 160;    // metres: only fog colour
  Color ambientColor{0.45f, 0.45f, 0.50f, 1};
  Vec3 lightDirection{-0.32f, -0.87f, 0.37f};  // unit; the way the light travels
  Color lightColor{1.0f, 0.96f, 0.90f, 1};
};

// One instanced draw: `instanceCount` instances of sub-mesh `subMesh` of `mesh`, drawn with
// `material`'s look (texture, tiling, flags). Instance i uses instanceTransforms and
// instanceColors at firstInstance + i; the instance colour replaces material->color (it is
// the colour of the renderer's own copy when it has one, see Material::batchMaterial).
struct DrawBatch {
  const Mesh* mesh = nullptr;
  std::uint32_t subMesh = 0;
  const Material* material = nullptr;
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
};

// One particle as a backend draws it: a square quad facing the camera, centred on
// `position`, `size` metres across, tinted by `color` (alpha included). 32 bytes, laid out
// to be uploaded as instance data as it stands.
struct ParticleQuad {
  Vec3 position;  // world space
  float size;
  Color color;
};

// The particles of one emitter: quads [firstParticle, firstParticle + particleCount) of
// RenderFrame::particles, all with the same look.
struct ParticleBatch {
  const Texture* texture = nullptr;  // null: the backend's own soft round dot
  bool additive = false;             // added to what is behind (glows); else alpha-blended
  std::uint32_t firstParticle = 0;
  std::uint32_t particleCount = 0;
};

struct RenderStats {
  int batchCount = 0;               // draw batches (instanced draws) of the frame
  int instanceCount = 0;            // drawn
  int culledInstanceCount = 0;      // left out: wholly outside the view
  std::int64_t triangleCount = 0;   // over all drawn instances
  int particleBatchCount = 0;
  int particleCount = 0;
};

struct RenderFrame {
  std::uint64_t frameNumber = 0;  // counts presentations from 1
  int screenWidthPixels = 0;
  int screenHeightPixels = 0;
  RenderView view;
  EnvironmentSettings environment;
  // Opaque batches sorted by (mesh, sub-mesh, material), then from firstTransparentBatch on
  // the transparent ones, back to front (consecutive equal ones merged).
  std::vector<DrawBatch> batches;
  std::size_t firstTransparentBatch = 0;
  std::vector<Mat4> instanceTransforms;  // world matrices, column-major
  std::vector<Color> instanceColors;
  // Particles, drawn after every mesh batch without depth writes: batches back to front by
  // their emitter's depth (ParticleWorld::gatherDraws).
  std::vector<ParticleBatch> particleBatches;
  std::vector<ParticleQuad> particles;
  RenderStats stats;
};

}  // namespace sr
