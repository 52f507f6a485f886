/*
 * Keeps the renderers, cameras and environments that have joined, and at each presentation gathers
 * them into a frame for the backend. A component's system_ pointer marks its membership, so adding
 * twice or removing a non-member does nothing. present() refills the one frame_ in a fixed order,
 * view and environment before batches and particles, then passes it through the backend's calls.
 */
#include "engine/render/render_system.h"

#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"

#include <algorithm>
#include <cmath>

namespace sr {

// materials_ is given textures_, so textures_ must stay declared before it: members are built in
// declaration order and destroyed in reverse.
RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine), meshes_(engine.assets()), textures_(engine.assets()), materials_(engine.assets(), textures_) {}

RenderSystem::~RenderSystem() {
  // Components that outlive the system (never in a normal run) must not call back.
  for (MeshRenderer* r : renderers_) r->system_ = nullptr;
  for (Camera* c : cameras_) c->system_ = nullptr;
  for (SceneEnvironment* e : environments_) e->system_ = nullptr;
}

void RenderSystem::setBackend(RenderBackend* backend) { backend_ = backend; }

std::size_t& RenderSystem::ListPlace::of(MeshRenderer& renderer) { return renderer.listIndex_; }

void RenderSystem::addRenderer(MeshRenderer& renderer) {
  if (renderer.system_) return;
  renderer.system_ = this;
  renderers_.add(renderer);
  batches_.restage(renderer);
}

void RenderSystem::removeRenderer(MeshRenderer& renderer) {
  if (renderer.system_ != this) return;
  renderers_.removeSwappingLast(renderer);
  batches_.forget(renderer);
  renderer.system_ = nullptr;
}

void RenderSystem::restageRenderer(MeshRenderer& renderer) {
  // A renderer outside the list can be skipped because addRenderer restages it when it joins.
  if (renderer.system_ == this) batches_.restage(renderer);
}

void RenderSystem::addCamera(Camera& camera) {
  if (camera.system_) return;
  camera.system_ = this;
  cameras_.push_back(&camera);
}

void RenderSystem::removeCamera(Camera& camera) {
  if (camera.system_ != this) return;
  // The system_ check above means find succeeds; erasing end() would be undefined. erase also
  // keeps the order of enabling, which mainCamera() relies on.
  cameras_.erase(std::find(cameras_.begin(), cameras_.end(), &camera));
  camera.system_ = nullptr;
}

void RenderSystem::addEnvironment(SceneEnvironment& environment) {
  if (environment.system_) return;
  environment.system_ = this;
  environments_.push_back(&environment);
}

void RenderSystem::removeEnvironment(SceneEnvironment& environment) {
  if (environment.system_ != this) return;
  // Order matters here too: with A then B enabled, removing B makes A the current environment
  // again.
  environments_.erase(std::find(environments_.begin(), environments_.end(), &environment));
  environment.system_ = nullptr;
}

Camera* RenderSystem::mainCamera() const {
  // A walk over the few enabled cameras, so a tag changed at run time counts at once.
  for (Camera* c : cameras_)
    if (c->object().compareTag(Camera::MainCameraTag)) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

CameraPose RenderSystem::mainCameraPose() const {
  const Camera* camera = mainCamera();
  return camera ? camera->pose() : CameraPose{};
}

Vec3 RenderSystem::worldToScreen(Vec3 world) const {
  // The sr:: is needed, since this member hides the free function of the same name.
  return sr::worldToScreen(mainCameraPose(), engine_.screen(), world);
}

RenderView RenderSystem::makeView() const {
  RenderView v;
  v.fromCamera = mainCamera() != nullptr;
  v.camera = mainCameraPose();
  v.view = viewMatrix(v.camera);
  v.projection = projectionMatrix(v.camera, engine_.screen().aspect());
  v.viewProjection = v.projection * v.view;
  return v;
}

void RenderSystem::present() {
  ++frame_.frameNumber;
  frame_.screenWidthPixels = static_cast<int>(std::lround(engine_.screen().widthPixels()));
  frame_.screenHeightPixels = static_cast<int>(std::lround(engine_.screen().heightPixels()));
  frame_.view = makeView();
  const SceneEnvironment* env = environment();
  frame_.environment = env ? env->settings() : EnvironmentSettings{};
  // Both gathering calls take the view, so it must be filled in before them.
  batches_.build(frame_.view, frame_);
  engine_.particles().gatherDraws(frame_.view, frame_);

  RenderBackend& b = backend();
  b.beginFrame(frame_);
  b.drawBatches(frame_);
  b.drawParticles(frame_);
  b.drawUi(frame_, engine_.ui().gatherFrame());
  b.endFrame(frame_);
}

}  // namespace sr
