#pragma once
// What the GL renderer draws over the engine's mesh batches and particles in one frame:
// world-space texts and the UI in screen pixels, as quads in flat arrays that are cleared
// and refilled every frame without freeing their memory. The UI overlay fills it from the
// engine's UI frame; GlRenderer::drawOverlay reads it.

#include "engine/math/vec.h"

#include <cstdint>
#include <vector>

namespace sr {

class GpuTexture;

// What a quad's fragments sample.
enum QuadKind : int {
  QuadSprite = 0,        // the batch's sprite (white: a plain colour)
  QuadGlyph = 1,         // the glyph atlas's distance field
  QuadRadialSprite = 2,  // the sprite, cut to the sector in `fill` (see QuadVertex)
};

// A corner of a UI or world-text quad. Four corners a quad, in the order top left, top
// right, bottom right, bottom left. `kind` is a QuadKind. For QuadRadialSprite, `fill` is
// the fill amount (0..1), negated for a counter-clockwise fill, and u, v run 0..1 over the
// whole image (v up), so the sector's centre is (0.5, 0.5).
struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  float kind;
  float fill;
};

// Quads [firstQuad, firstQuad + quadCount) drawn with one sprite texture (nullptr: white).
struct QuadBatch {
  const GpuTexture* sprite = nullptr;
  std::uint32_t firstQuad = 0, quadCount = 0;
};

struct OverlayList {
  std::vector<QuadVertex> worldTextQuads;  // in world space, drawn after the transparent meshes
  std::vector<QuadVertex> uiQuads;          // in screen pixels, drawn last, in order
  std::vector<QuadBatch> uiBatches;

  void clear() {
    worldTextQuads.clear();
    uiQuads.clear();
    uiBatches.clear();
  }
};

}  // namespace sr
