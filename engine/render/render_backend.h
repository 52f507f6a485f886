#pragma once
// RenderBackend: what a renderer (the desktop OpenGL ES one, later WebGL) implements to draw
// the engine's render data. The RenderSystem calls the functions below in order, once per
// frame, at the end of the presentation stage; the frame is valid during each call only.
// Services that draw more add their own calls between drawBatches and endFrame.
// NullRenderBackend is the headless one: it draws nothing and
// counts what it was given.

#include "engine/render/render_frame.h"
#include "engine/ui/ui_frame.h"

#include <cstddef>
#include <cstdint>

namespace sr {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Starts a frame: viewport from the screen size, clear to the camera's background,
  // view and projection, fog and light from the environment.
  virtual void beginFrame(const RenderFrame& frame) = 0;
  // Draws frame.batches in order: opaque ones with depth writes, then the transparent ones
  // blended by alpha without depth writes.
  virtual void drawBatches(const RenderFrame& frame) = 0;
  // Draws frame.particleBatches in order as camera-facing quads (ParticleQuad), depth-tested
  // against the meshes but without depth writes; additive batches add, the others blend by
  // alpha. Backends that draw no particles keep this empty default.
  virtual void drawParticles(const RenderFrame& frame) { (void)frame; }
  // Draws the world texts (depth-tested with the scene), then the UI items in order over
  // everything, without depth. Backends that draw no UI keep this empty default.
  virtual void drawUi(const RenderFrame& frame, const UiFrame& ui) {
    (void)frame;
    (void)ui;
  }
  // Finishes the frame (swaps buffers, or takes a screenshot).
  virtual void endFrame(const RenderFrame& frame) = 0;
};

class NullRenderBackend final : public RenderBackend {
 public:
  void beginFrame(const RenderFrame&) override { ++frameCount_; }
  void drawBatches(const RenderFrame& frame) override { lastStats_ = frame.stats; }
  void drawParticles(const RenderFrame& frame) override {
    lastStats_.particleBatchCount = frame.stats.particleBatchCount;
    lastStats_.particleCount = frame.stats.particleCount;
  }
  void drawUi(const RenderFrame&, const UiFrame& ui) override { lastUiItemCount_ = ui.items.size(); }
  void endFrame(const RenderFrame&) override {}

  std::uint64_t frameCount() const { return frameCount_; }
  const RenderStats& lastStats() const { return lastStats_; }
  std::size_t lastUiItemCount() const { return lastUiItemCount_; }

 private:
  std::uint64_t frameCount_ = 0;
  RenderStats lastStats_;
  std::size_t lastUiItemCount_ = 0;
};

}  // namespace sr
