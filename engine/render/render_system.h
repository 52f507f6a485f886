#pragma once
// RenderSystem: the engine's render data service. It owns the mesh, texture and material
// libraries, keeps the list of renderers being drawn and the scene environments, and in the
// presentation stage (the last stage of Engine::runFrame, after the scene change) gathers
// the frame (with the particles, from the ParticleWorld) and hands it to the backend:
// beginFrame, drawBatches, drawParticles, endFrame. Headless runs
// use the null backend, which draws nothing, so tests and benchmarks see the same frames a
// window would.
//
// Reached through engine.render(). Components use it from their hooks (renderers, cameras
// and environments join and leave on enable and disable); backends set themselves once at
// start. The screen size comes from engine.screen().

#include "engine/core/component_list.h"
#include "engine/render/batch_builder.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture_library.h"

#include <vector>

namespace sr {

class Camera;
class Engine;
class MeshRenderer;
class SceneEnvironment;

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine);
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  ~RenderSystem();

  // ---- assets (load time)
  MeshLibrary& meshes() { return meshes_; }
  TextureLibrary& textures() { return textures_; }
  MaterialLibrary& materials() { return materials_; }

  // ---- backend
  // Borrowed: it must outlive its use here; nullptr returns to the null backend.
  void setBackend(RenderBackend* backend);
  RenderBackend& backend() { return backend_ ? *backend_ : nullBackend_; }

  // ---- the main camera (camera.h says which camera that is)
  // The main camera now, or nullptr when no camera is enabled on an active object.
  Camera* mainCamera() const;
  // The pose the frame is drawn from: the main camera's, or the CameraPose defaults.
  CameraPose mainCameraPose() const;
  // Where `world` appears on the engine's screen through the main camera (the defaults
  // without one): x, y in pixels with (0, 0) at the top left and y down; z the depth in
  // metres in front of the camera, negative behind it (hide what has z <= 0). The full
  // contract is sr::worldToScreen in projection.h. Any stage; world-space labels use it.
  Vec3 worldToScreen(Vec3 world) const;

  // ---- the scene environment
  // The SceneEnvironment enabled most recently that is still enabled, or nullptr (frames
  // then use the EnvironmentSettings defaults: no fog).
  SceneEnvironment* environment() const { return environments_.empty() ? nullptr : environments_.back(); }

  // ---- the presentation stage
  // Gathers the frame and draws it through the backend. Called by Engine::runFrame only.
  void present();
  // The frame of the last presentation (empty before the first). Its batches point at
  // meshes and materials that stay valid until objects are next destroyed; read it right
  // after the frame (traces, tests, benchmarks).
  const RenderFrame& lastFrame() const { return frame_; }
  const RenderStats& lastStats() const { return frame_.stats; }
  int drawnRendererCount() const { return static_cast<int>(renderers_.size()); }

  // ---- membership, for MeshRenderer, Camera and SceneEnvironment hooks
  void addRenderer(MeshRenderer& renderer);
  void removeRenderer(MeshRenderer& renderer);
  // A drawn renderer's mesh or materials changed: it is batched again at the next frame.
  void restageRenderer(MeshRenderer& renderer);
  void addCamera(Camera& camera);
  void removeCamera(Camera& camera);
  void addEnvironment(SceneEnvironment& environment);
  void removeEnvironment(SceneEnvironment& environment);

 private:
  RenderView makeView() const;

  Engine& engine_;
  MeshLibrary meshes_;
  TextureLibrary textures_;
  MaterialLibrary materials_;
  NullRenderBackend nullBackend_;
  RenderBackend* backend_ = nullptr;
  // Renderers drawn this frame: enabled, on active running objects. Unordered (removal
  // swaps the last one in); the batch builder keeps its own order.
  struct ListPlace {
    static std::size_t& of(MeshRenderer& renderer);
  };
  ComponentList<MeshRenderer, ListPlace> renderers_;
  std::vector<Camera*> cameras_;                 // enabled ones, in order of enabling
  std::vector<SceneEnvironment*> environments_;  // in order of enabling
  BatchBuilder batches_;
  RenderFrame frame_;
};

}  // namespace sr
