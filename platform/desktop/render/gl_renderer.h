#pragma once
// Draws a DrawList with OpenGL ES 3.0 into the bound framebuffer: the background colour, the
// opaque mesh batches (one instanced draw each), the transparent ones after them (farthest
// first, no depth writes), particles as camera-facing quads, world-space texts, then the UI
// in its order. Made once the window's GL context is current; one draw() per frame. The
// counts of the last frame's draw calls and triangles are kept for the trace and benchmarks.

#include "platform/desktop/gl/gl_object.h"
#include "platform/desktop/gl/gpu_texture.h"
#include "platform/desktop/gl/shader_program.h"
#include "platform/desktop/render/draw_list.h"
#include "platform/desktop/text/glyph_atlas.h"

#include <memory>
#include <string>

namespace sr {

struct FrameStats {
  int drawCallCount = 0;
  long long triangleCount = 0;
};

class GlRenderer {
 public:
  // Builds the programs and uploads the glyph atlas. On failure (a shader the driver refuses)
  // returns nullptr and sets `error`.
  static std::unique_ptr<GlRenderer> create(const GlyphAtlas& atlas, std::string* error);
  ~GlRenderer();

  // Draws `list` into the bound framebuffer's area (0, 0, widthPixels, heightPixels).
  void draw(const DrawList& list, int widthPixels, int heightPixels);

  const FrameStats& lastFrameStats() const { return stats_; }
  // The texture the glyph quads of texts sample.
  const GpuTexture& atlasTexture() const { return atlas_; }

 private:
  GlRenderer(ShaderProgram mesh, ShaderProgram particle, ShaderProgram quad, const GlyphAtlas& atlas);
  void drawMeshBatches(const DrawList& list);
  void drawParticles(const DrawList& list);
  void drawQuads(const std::vector<QuadVertex>& quads, const QuadBatch* batches, std::size_t batchCount,
                 const Matrix4& projection);
  void ensureQuadIndices(std::size_t quadCount);

  ShaderProgram meshProgram_, particleProgram_, quadProgram_;
  GpuTexture white_;
  GpuTexture atlas_;
  GlBuffer instanceBuffer_;
  std::size_t instanceCapacityBytes_ = 0;
  GlVertexArray particleArray_;
  GlBuffer particleCorners_, particleBuffer_;
  std::size_t particleCapacityBytes_ = 0;
  GlVertexArray quadArray_;
  GlBuffer quadBuffer_, quadIndices_;
  std::size_t quadCapacityBytes_ = 0, quadIndexCapacity_ = 0;
  FrameStats stats_;
};

}  // namespace sr
