#pragma once
// Turns UI images and texts into the quads of an OverlayList: an image's rectangle cut by its
// fill amount, glyph quads tinted with the text's colour. Consecutive quads that sample the
// same sprite share one batch, so a screen of UI costs a few draw calls. Called by the frame
// builder for each visible UI element, in draw order.

#include "engine/math/mat4.h"
#include "platform/desktop/render/overlay_list.h"
#include "platform/desktop/text/text_layout.h"

#include <vector>

namespace sr {

// How a fill amount below 1 cuts an image: keeping the left part (Horizontal), the bottom
// part (Vertical), or showing none of it when the amount is 0 either way.
enum class FillCut { None, Horizontal, Vertical };

struct ImageQuad {
  float left = 0, top = 0, right = 0, bottom = 0;  // pixels, y down
  Color color = Color::white();
  const GpuTexture* sprite = nullptr;  // nullptr: the plain colour
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // sprite area: v0 at the top edge
  FillCut cut = FillCut::None;
  float fillAmount = 1;  // 0..1, clamped
  // Horizontal cuts keep the left part unless this is set; vertical ones the bottom part
  // unless this is set.
  bool fillFromEnd = false;
};

// Appends one image to `quads` and `batches`.
void appendImage(const ImageQuad& image, std::vector<QuadVertex>& quads, std::vector<QuadBatch>& batches);

// Appends glyph quads (from layoutText) in `color`, at depth `z`.
void appendGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, std::vector<QuadVertex>& quads,
                  std::vector<QuadBatch>& batches);

// Appends glyph quads laid out in a text's own plane (x right, y down, in metres) to
// world-space quads through `placement` (the text object's world matrix, with y flipped so
// the text reads upright).
void appendWorldGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, const Mat4& placement,
                       std::vector<QuadVertex>& quads);

}  // namespace sr
