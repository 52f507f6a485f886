#include "platform/gl/render/gl_render_backend.h"

namespace sr {

void GlRenderBackend::beginFrame(const RenderFrame& frame) {
  renderer_.beginFrame(frame.screenWidthPixels, frame.screenHeightPixels, frame.view.camera.background);
  sceneFinished_ = false;
}

void GlRenderBackend::drawBatches(const RenderFrame& frame) {
  renderer_.drawScene(frame, resources_, GlRenderer::ScenePart::Opaque);
}

// Held back until the world texts are in (drawUi): they belong between the opaque scene and
// whatever is blended over it.
void GlRenderBackend::drawParticles(const RenderFrame&) {}

void GlRenderBackend::finishScene(const RenderFrame& frame) {
  if (sceneFinished_) return;
  sceneFinished_ = true;
  renderer_.drawScene(frame, resources_, GlRenderer::ScenePart::Transparent);
  renderer_.drawParticles(frame, resources_);
}

void GlRenderBackend::drawUi(const RenderFrame& frame, const UiFrame& ui) {
  overlay_.clear();
  ui_.append(ui, resources_, overlay_);
  renderer_.drawWorldTexts(overlay_, frame.view);
  finishScene(frame);
  renderer_.drawOverlay(overlay_);
}

void GlRenderBackend::endFrame(const RenderFrame& frame) {
  finishScene(frame);  // a frame drawn without its UI still gets its translucent part
  if (frameDone_) frameDone_(frame);
}

}  // namespace sr
