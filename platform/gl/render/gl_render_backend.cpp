#include "platform/gl/render/gl_render_backend.h"

namespace sr {

void GlRenderBackend::beginFrame(const RenderFrame& frame) {
  renderer_.beginFrame(frame.screenWidthPixels, frame.screenHeightPixels, frame.view.camera.background);
}

void GlRenderBackend::drawBatches(const RenderFrame& frame) { renderer_.drawScene(frame, resources_); }

void GlRenderBackend::drawParticles(const RenderFrame& frame) { renderer_.drawParticles(frame, resources_); }

void GlRenderBackend::drawUi(const RenderFrame& frame, const UiFrame& ui) {
  overlay_.clear();
  ui_.append(ui, resources_, overlay_);
  renderer_.drawOverlay(overlay_, frame.view);
}

void GlRenderBackend::endFrame(const RenderFrame& frame) {
  if (frameDone_) frameDone_(frame);
}

}  // namespace sr
