#pragma once
// GlRenderBackend: the engine's RenderBackend on the GL renderer. The render system calls it
// at the end of the presentation stage: beginFrame clears to the camera's background,
// drawBatches draws the mesh batches, endFrame asks every overlay source (UI, particles,
// world texts) to fill the frame's overlay, draws it, then hands the finished frame to the
// frame-done callback (the window presents it; screenshots read it first). Draws into the
// framebuffer bound at the time, at the frame's screen size in pixels.
//
// Set with engine.render().setBackend(&backend) once the GL context is current; unset it
// (nullptr) before the renderer goes.

#include "engine/render/render_backend.h"
#include "platform/desktop/render/gl_renderer.h"
#include "platform/desktop/render/overlay_list.h"

#include <functional>
#include <vector>

namespace sr {

// Something drawn over the mesh batches: fills its part of `overlay` for `frame`, in the
// order the sources were added (UI sources go last so the UI is over texts of the world).
class OverlaySource {
 public:
  virtual ~OverlaySource() = default;
  virtual void appendOverlay(const RenderFrame& frame, GlRenderer& renderer, OverlayList& overlay) = 0;
};

class GlRenderBackend final : public RenderBackend {
 public:
  explicit GlRenderBackend(GlRenderer& renderer) : renderer_(renderer) {}

  // Borrowed: each must outlive its use here.
  void addOverlaySource(OverlaySource& source) { sources_.push_back(&source); }
  // Called at the end of each frame, after everything is drawn and before anything else
  // touches the framebuffer.
  void setFrameDone(std::function<void(const RenderFrame&)> done) { frameDone_ = std::move(done); }

  void beginFrame(const RenderFrame& frame) override;
  void drawBatches(const RenderFrame& frame) override;
  void endFrame(const RenderFrame& frame) override;

  const FrameStats& lastFrameStats() const { return renderer_.lastFrameStats(); }
  GlRenderer& renderer() { return renderer_; }

 private:
  GlRenderer& renderer_;
  std::vector<OverlaySource*> sources_;
  OverlayList overlay_;
  std::function<void(const RenderFrame&)> frameDone_;
};

}  // namespace sr
