#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"

#include <algorithm>
#include <cmath>

namespace sr {

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine), meshes_(engine.assets()), textures_(engine.assets()), materials_(engine.assets(), textures_) {}

RenderSystem::~RenderSystem() {
  // Components that outlive the system (never in a normal run) must not call back.
  for (MeshRenderer* r : renderers_) r->system_ = nullptr;
  for (SceneEnvironment* e : environments_) e->system_ = nullptr;
}

void RenderSystem::setBackend(RenderBackend* backend) { backend_ = backend; }

void RenderSystem::addRenderer(MeshRenderer& renderer) {
  if (renderer.system_) return;
  renderer.system_ = this;
  renderer.listIndex_ = renderers_.size();
  renderers_.push_back(&renderer);
}

void RenderSystem::removeRenderer(MeshRenderer& renderer) {
  if (renderer.system_ != this) return;
  MeshRenderer* last = renderers_.back();
  renderers_[renderer.listIndex_] = last;
  last->listIndex_ = renderer.listIndex_;
  renderers_.pop_back();
  renderer.system_ = nullptr;
}

void RenderSystem::addEnvironment(SceneEnvironment& environment) {
  if (environment.system_) return;
  environment.system_ = this;
  environments_.push_back(&environment);
}

void RenderSystem::removeEnvironment(SceneEnvironment& environment) {
  if (environment.system_ != this) return;
  environments_.erase(std::find(environments_.begin(), environments_.end(), &environment));
  environment.system_ = nullptr;
}

RenderView RenderSystem::makeView() const {
  RenderView v;
  v.fromCamera = cameraQuery_ && cameraQuery_(v.camera);
  if (!v.fromCamera) v.camera = CameraPose{};
  float w = static_cast<float>(frame_.screenWidthPixels), h = static_cast<float>(frame_.screenHeightPixels);
  float aspect = w > 0 && h > 0 ? w / h : 1.0f;
  v.view = viewFromPose(v.camera.position, v.camera.rotation);
  v.projection = perspective(v.camera.fieldOfViewDegrees, aspect, v.camera.nearDistance, v.camera.farDistance);
  v.viewProjection = v.projection * v.view;
  return v;
}

void RenderSystem::present() {
  ++frame_.frameNumber;
  frame_.screenWidthPixels = static_cast<int>(std::lround(engine_.pointer().screenWidth()));
  frame_.screenHeightPixels = static_cast<int>(std::lround(engine_.pointer().screenHeight()));
  frame_.view = makeView();
  const SceneEnvironment* env = environment();
  frame_.environment = env ? env->settings() : EnvironmentSettings{};
  batches_.build(renderers_, frame_.view, frame_);

  RenderBackend& b = backend();
  b.beginFrame(frame_);
  b.drawBatches(frame_);
  b.endFrame(frame_);
}

}  // namespace sr
