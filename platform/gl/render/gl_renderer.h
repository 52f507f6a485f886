#pragma once
// Draws one frame with OpenGL ES 3.0 into the bound framebuffer, in this order: the clear to
// the camera's background; the engine's opaque mesh batches (one instanced draw each, depth
// written); world-space texts (blended, and their glyphs written to depth, so that they hide
// what lies behind them and are hidden or tinted by what lies in front, like any mesh); the
// transparent batches, as the engine sorted them (back to front, blended, no depth writes);
// particles as camera-facing quads; then the UI in its own order, over everything. Made once
// the GL context is current, destroyed before it. The counts of the last frame's draw calls
// and triangles are kept for the trace and the benchmarks.
//
// Per frame: beginFrame, drawScene(Opaque), drawWorldTexts, drawScene(Transparent),
// drawParticles, drawOverlay (GlRenderBackend makes these calls from the engine's
// presentation stage).

#include "engine/render/render_frame.h"
#include "platform/gl/objects/gl_object.h"
#include "platform/gl/objects/gpu_texture.h"
#include "platform/gl/objects/shader_program.h"
#include "platform/gl/render/gpu_resources.h"
#include "platform/gl/render/overlay_list.h"
#include "platform/gl/text/glyph_atlas.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sr {

struct FrameStats {
  int drawCallCount = 0;
  std::int64_t triangleCount = 0;
};

class GlRenderer {
 public:
  // Builds the programs and uploads the glyph atlas. On failure (a shader the driver refuses)
  // returns nullptr and sets `error`.
  static std::unique_ptr<GlRenderer> create(const GlyphAtlas& atlas, std::string* error);
  ~GlRenderer();

  // Starts a frame of widthPixels x heightPixels: the viewport, the clear to `background`,
  // the counts back to zero.
  void beginFrame(int widthPixels, int heightPixels, Color background);
  enum class ScenePart { Opaque, Transparent };
  // One part of the engine's mesh batches of `frame` (the opaque ones come first): light,
  // fog, camera and instances from the frame; meshes and textures through `resources` (the GL
  // copies of that engine's libraries). The instances go up with the first part drawn after
  // beginFrame, so both parts of a frame are of the same `frame`.
  void drawScene(const RenderFrame& frame, GpuResources& resources, ScenePart part);
  // The engine's particle batches of `frame` as camera-facing quads: depth-tested, no depth
  // writes, additive or alpha-blended.
  void drawParticles(const RenderFrame& frame, GpuResources& resources);
  // The overlay's world texts seen through `view`: depth-tested against the opaque scene,
  // then their glyphs written to depth (not to colour), so later translucent draws behind
  // them stay behind.
  void drawWorldTexts(const OverlayList& overlay, const RenderView& view);
  // The overlay's UI, over everything.
  void drawOverlay(const OverlayList& overlay);

  // Draw calls and triangles since the last beginFrame (after drawOverlay: the whole frame).
  const FrameStats& lastFrameStats() const { return stats_; }


 private:
  GlRenderer(ShaderProgram mesh, ShaderProgram particle, ShaderProgram quad, const GlyphAtlas& atlas);
  void drawQuads(const std::vector<QuadVertex>& quads, const QuadBatch* batches, std::size_t batchCount,
                 const float* projection);
  void ensureQuadIndices(std::size_t quadCount);

  ShaderProgram meshProgram_, particleProgram_, quadProgram_;
  GpuTexture white_;
  GpuTexture atlas_;
  GlBuffer instanceMatrices_, instanceColors_;
  std::size_t instanceMatrixCapacityBytes_ = 0, instanceColorCapacityBytes_ = 0;
  bool instancesUploaded_ = false;  // this frame's, by the first drawScene
  GlVertexArray particleArray_;
  GlBuffer particleCorners_, particleBuffer_;
  std::size_t particleCapacityBytes_ = 0;
  GlVertexArray quadArray_;
  GlBuffer quadBuffer_, quadIndices_;
  std::size_t quadCapacityBytes_ = 0, quadIndexCapacity_ = 0;
  int widthPixels_ = 0, heightPixels_ = 0;
  FrameStats stats_;
};

}  // namespace sr
