/*
 * Appends quads to flat arrays, four corners each, so a quad's index is the vertex count divided
 * by four, and batches name their quads by that index. Screen images and glyphs take the index
 * first, then push the corners, then extend or open a batch. World glyphs are moved into world
 * space here on the CPU and get no batches. Nothing is sorted: the order of the calls is the order
 * in the arrays.
 */
#include "platform/gl/render/quad_builder.h"

namespace sr {
namespace {

// Extends the last batch when it samples the same sprite, or starts a new one.
void addToBatch(const GpuTexture* sprite, std::uint32_t quadIndex, std::vector<QuadBatch>& batches) {
  // The second test keeps a batch one unbroken range: with firstQuad 4 and quadCount 3, only quad
  // 7 can extend it.
  if (!batches.empty() && batches.back().sprite == sprite &&
      batches.back().firstQuad + batches.back().quadCount == quadIndex) {
    ++batches.back().quadCount;
    return;
  }
  batches.push_back({sprite, quadIndex, 1});
}

struct Corners {
  float left, top, right, bottom;
  float uLeft, vTop, uRight, vBottom;
};

void pushQuad(const Corners& q, Color c, QuadKind kind, float fill, std::vector<QuadVertex>& quads) {
  const auto k = static_cast<float>(kind);
  quads.push_back({q.left, q.top, 0, q.uLeft, q.vTop, c.r, c.g, c.b, c.a, k, fill});
  quads.push_back({q.right, q.top, 0, q.uRight, q.vTop, c.r, c.g, c.b, c.a, k, fill});
  quads.push_back({q.right, q.bottom, 0, q.uRight, q.vBottom, c.r, c.g, c.b, c.a, k, fill});
  quads.push_back({q.left, q.bottom, 0, q.uLeft, q.vBottom, c.r, c.g, c.b, c.a, k, fill});
}

}  // namespace

void appendImage(const ImageQuad& image, std::vector<QuadVertex>& quads, std::vector<QuadBatch>& batches) {
  const ScreenRect& r = image.rect;
  const ScreenRect& v = image.visible;
  if (r.empty() || v.empty() || image.color.a <= 0 || image.radialFill <= 0) return;
  // Texture coordinates of the visible part: u across, v up from the bottom edge.
  auto u = [&](float x) { return (x - r.left) / r.width(); };
  // For a rect from y 100 to 200, the bottom edge gives 0 and the top 1; a visible part starting
  // at y 150 gets 0.5 at its top, so the sprite is cut there rather than squeezed.
  auto vUp = [&](float y) { return (r.bottom - y) / r.height(); };
  const Corners corners{v.left, v.top, v.right, v.bottom, u(v.left), vUp(v.top), u(v.right), vUp(v.bottom)};
  const bool radial = image.radialFill < 1;
  const auto index = static_cast<std::uint32_t>(quads.size() / 4);
  // The sign carries the direction: a reversed quarter is stored as -0.25. A whole image has kind
  // QuadSprite, for which the shader ignores fill, so radialReversed has no effect on it.
  pushQuad(corners, image.color, radial ? QuadRadialSprite : QuadSprite,
           image.radialReversed ? -image.radialFill : image.radialFill, quads);
  addToBatch(image.sprite, index, batches);
}

void appendGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, std::vector<QuadVertex>& quads,
                  std::vector<QuadBatch>& batches) {
  if (color.a <= 0) return;
  for (const GlyphQuad& g : glyphs) {
    const auto index = static_cast<std::uint32_t>(quads.size() / 4);
    pushQuad({g.left, g.top, g.right, g.bottom, g.u0, g.v0, g.u1, g.v1}, color, QuadGlyph, 0, quads);
    // Texts sample the atlas, not the sprite: they can join whatever batch is open, so an
    // image and its label are one draw.
    addToBatch(batches.empty() ? nullptr : batches.back().sprite, index, batches);
  }
}

void appendWorldGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, const Mat4& placement,
                       std::vector<QuadVertex>& quads) {
  if (color.a <= 0) return;
  const float kind = static_cast<float>(QuadGlyph);
  for (const GlyphQuad& g : glyphs) {
    // Same corner order as pushQuad. A glyph top at y -2, above the layout's origin, becomes +2
    // along the object's up axis.
    const Vec3 corners[4] = {{g.left, -g.top, 0}, {g.right, -g.top, 0}, {g.right, -g.bottom, 0}, {g.left, -g.bottom, 0}};
    const float u[4] = {g.u0, g.u1, g.u1, g.u0};
    const float v[4] = {g.v0, g.v0, g.v1, g.v1};
    for (int k = 0; k < 4; ++k) {
      Vec3 p = placement.transformPoint(corners[k]);
      quads.push_back({p.x, p.y, p.z, u[k], v[k], color.r, color.g, color.b, color.a, kind, 0});
    }
  }
}

}  // namespace sr
