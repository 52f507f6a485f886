#pragma once
// Turns UI images and texts into the quads of an OverlayList: an image's visible part (a
// linear fill's strip, or the whole image cut to a sector for a radial fill), glyph quads
// tinted with the text's colour, and glyphs placed in a world text's plane. Consecutive
// quads that sample the same sprite share one batch, so a screen of UI costs a few draw
// calls. Called by the UI overlay for each item, in draw order.

#include "engine/math/mat4.h"
#include "engine/ui/screen_rect.h"
#include "platform/gl/render/overlay_list.h"
#include "platform/gl/text/text_layout.h"

#include <vector>

namespace sr {

struct ImageQuad {
  ScreenRect rect;     // the whole image, pixels, y down
  ScreenRect visible;  // the part drawn, inside rect; the sprite is cut to match
  Color color = Color::white();
  const GpuTexture* sprite = nullptr;  // nullptr: the plain colour
  // A radial fill: a sector of radialFill × 360 degrees from twelve o'clock, clockwise
  // (counter-clockwise when radialReversed); 1 draws the whole image.
  float radialFill = 1;
  bool radialReversed = false;
};

// Appends one image (nothing when it is empty, fully cut away or fully transparent). The
// sprite's first texel row is at the image's bottom edge, as on a mesh facing the camera.
void appendImage(const ImageQuad& image, std::vector<QuadVertex>& quads, std::vector<QuadBatch>& batches);

// Appends glyph quads (from layoutText, in pixels) in `color`.
void appendGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, std::vector<QuadVertex>& quads,
                  std::vector<QuadBatch>& batches);

// Appends glyph quads laid out in a text's own plane (x right, y down, in metres) to
// world-space quads through `placement` (the text object's world matrix); the layout's y is
// flipped so the text reads upright along the object's up axis.
void appendWorldGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, const Mat4& placement,
                       std::vector<QuadVertex>& quads);

}  // namespace sr
