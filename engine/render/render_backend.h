#pragma once
// RenderBackend: what a renderer (the desktop OpenGL ES one, later WebGL) implements to draw
// the engine's render data. The RenderSystem calls the three functions in order, once per
// frame, at the end of the presentation stage; the frame is valid during each call only.
// Services that draw more (particles, UI, world-space texts) add their own calls between
// drawBatches and endFrame. NullRenderBackend is the headless one: it draws nothing and
// counts what it was given.

#include "engine/render/render_frame.h"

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
  // Finishes the frame (swaps buffers, or takes a screenshot).
  virtual void endFrame(const RenderFrame& frame) = 0;
};

class NullRenderBackend final : public RenderBackend {
 public:
  void beginFrame(const RenderFrame&) override { ++frameCount_; }
  void drawBatches(const RenderFrame& frame) override { lastStats_ = frame.stats; }
  void endFrame(const RenderFrame&) override {}

  std::uint64_t frameCount() const { return frameCount_; }
  const RenderStats& lastStats() const { return lastStats_; }

 private:
  std::uint64_t frameCount_ = 0;
  RenderStats lastStats_;
};

}  // namespace sr
