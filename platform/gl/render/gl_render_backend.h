#pragma once
// GlRenderBackend: the engine's RenderBackend on the GL renderer. The render system calls it
// at the end of the presentation stage: beginFrame clears to the camera's background,
// drawBatches draws the opaque mesh batches, drawUi the world texts, then the transparent
// batches and the particles held back until then (so that a translucent mesh in front of a
// world text tints it), then the canvases; endFrame hands the finished frame to the
// frame-done callback (the window presents it; screenshots read it first). Draws into the framebuffer
// bound at the time, at the frame's screen size in pixels.
//
// Set with engine.render().setBackend(&backend) once the GL context is current; unset it
// (nullptr) before the renderer goes.

#include "engine/render/render_backend.h"
#include "platform/gl/render/gl_renderer.h"
#include "platform/gl/render/gpu_resources.h"
#include "platform/gl/render/overlay_list.h"
#include "platform/gl/render/ui_overlay.h"

#include <functional>

namespace sr {

class GlRenderBackend final : public RenderBackend {
 public:
  // Borrowed: each outlives the backend. `textures` resolves UI sprites, `atlas` is the one
  // the renderer was made with.
  GlRenderBackend(GlRenderer& renderer, const GlyphAtlas& atlas, TextureLibrary& textures, Log& log)
      : renderer_(renderer), ui_(textures, log, atlas) {}
  // GL objects: destroyed while the context is current.
  ~GlRenderBackend() override = default;

  // Called at the end of each frame, after everything is drawn and before anything else
  // touches the framebuffer.
  void setFrameDone(std::function<void(const RenderFrame&)> done) { frameDone_ = std::move(done); }

  void beginFrame(const RenderFrame& frame) override;
  void drawBatches(const RenderFrame& frame) override;
  void drawParticles(const RenderFrame& frame) override;
  void drawUi(const RenderFrame& frame, const UiFrame& ui) override;
  void endFrame(const RenderFrame& frame) override;

  const FrameStats& lastFrameStats() const { return renderer_.lastFrameStats(); }
  GlRenderer& renderer() { return renderer_; }

 private:
  // The transparent batches and the particles of `frame`, once a frame.
  void finishScene(const RenderFrame& frame);

  GlRenderer& renderer_;
  GpuResources resources_;  // this engine's meshes and textures in GL
  UiOverlay ui_;
  OverlayList overlay_;
  bool sceneFinished_ = true;  // the frame's transparent batches and particles are drawn
  std::function<void(const RenderFrame&)> frameDone_;
};

}  // namespace sr
