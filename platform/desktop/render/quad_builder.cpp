/*
 * Appends four vertices per quad to a flat list, so a quad's index is the vertex count divided by
 * 4 and a batch is a run of those indices. Images and screen glyphs share one vertex list and its
 * batches, told apart by the kind in each vertex: 0 for images, 1 for glyphs. World-space glyphs
 * get no batch and are transformed here, vertex by vertex. The indices hold only while the list
 * contains whole quads.
 */
#include "platform/desktop/render/quad_builder.h"

#include "engine/math/scalar.h"

namespace sr {
namespace {

// Extends the last batch when it samples the same sprite, or starts a new one.
void addToBatch(const GpuTexture* sprite, std::uint32_t quadIndex, std::vector<QuadBatch>& batches) {
  // Only the last batch can grow, which keeps the draw order, and its run must be unbroken: with
  // firstQuad 3 and quadCount 2 it takes quad 5, but quad 6 starts a new batch.
  if (!batches.empty() && batches.back().sprite == sprite &&
      batches.back().firstQuad + batches.back().quadCount == quadIndex) {
    ++batches.back().quadCount;
    return;
  }
  batches.push_back({sprite, quadIndex, 1});
}

void pushQuad(float l, float t, float r, float b, float u0, float v0, float u1, float v1, Color c, float kind,
              std::vector<QuadVertex>& quads) {
  quads.push_back({l, t, 0, u0, v0, c.r, c.g, c.b, c.a, kind});
  quads.push_back({r, t, 0, u1, v0, c.r, c.g, c.b, c.a, kind});
  quads.push_back({r, b, 0, u1, v1, c.r, c.g, c.b, c.a, kind});
  quads.push_back({l, b, 0, u0, v1, c.r, c.g, c.b, c.a, kind});
}

}  // namespace

void appendImage(const ImageQuad& image, std::vector<QuadVertex>& quads, std::vector<QuadBatch>& batches) {
  float l = image.left, t = image.top, r = image.right, b = image.bottom;
  float u0 = image.u0, v0 = image.v0, u1 = image.u1, v1 = image.v1;
  const float fill = clamp01(image.fillAmount);
  if (image.cut != FillCut::None && fill <= 0) return;
  if (image.cut == FillCut::Horizontal && fill < 1) {
    if (!image.fillFromEnd) {
      // An image from 100 to 300 at fill 0.25 keeps 100 to 150 and the first quarter of its u
      // range, so the sprite is cropped, not squeezed.
      r = l + (r - l) * fill;
      u1 = u0 + (u1 - u0) * fill;
    } else {
      l = r - (r - l) * fill;
      u0 = u1 - (u1 - u0) * fill;
    }
  }
  if (image.cut == FillCut::Vertical && fill < 1) {
    if (!image.fillFromEnd) {  // the bottom part stays
      t = b - (b - t) * fill;
      v0 = v1 - (v1 - v0) * fill;
    } else {
      b = t + (b - t) * fill;
      v1 = v0 + (v1 - v0) * fill;
    }
  }
  // Tested after the cut and before the index is taken, so a dropped image leaves neither vertices
  // nor a batch entry.
  if (r <= l || b <= t || image.color.a <= 0) return;
  const auto index = static_cast<std::uint32_t>(quads.size() / 4);
  pushQuad(l, t, r, b, u0, v0, u1, v1, image.color, 0, quads);
  addToBatch(image.sprite, index, batches);
}

void appendGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, std::vector<QuadVertex>& quads,
                  std::vector<QuadBatch>& batches) {
  if (color.a <= 0) return;
  for (const GlyphQuad& g : glyphs) {
    const auto index = static_cast<std::uint32_t>(quads.size() / 4);
    pushQuad(g.left, g.top, g.right, g.bottom, g.u0, g.v0, g.u1, g.v1, color, 1, quads);
    // Texts sample the atlas, not the sprite: they can join any batch whose sprite is
    // unset, so an image-free run of texts is one draw.
    addToBatch(batches.empty() ? nullptr : batches.back().sprite, index, batches);
  }
}

void appendWorldGlyphs(const std::vector<GlyphQuad>& glyphs, Color color, const Mat4& placement,
                       std::vector<QuadVertex>& quads) {
  if (color.a <= 0) return;
  for (const GlyphQuad& g : glyphs) {
    const Vec3 corners[4] = {{g.left, -g.top, 0}, {g.right, -g.top, 0}, {g.right, -g.bottom, 0}, {g.left, -g.bottom, 0}};
    const float u[4] = {g.u0, g.u1, g.u1, g.u0};
    const float v[4] = {g.v0, g.v0, g.v1, g.v1};
    for (int k = 0; k < 4; ++k) {
      Vec3 p = placement.transformPoint(corners[k]);
      quads.push_back({p.x, p.y, p.z, u[k], v[k], color.r, color.g, color.b, color.a, 1});
    }
  }
}

}  // namespace sr
