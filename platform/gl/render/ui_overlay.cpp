/*
 * Turns one UI frame into quads, taking screen items in their given order, so that later ones
 * cover earlier ones, and then the world texts. Each text is laid out into the shared glyph
 * scratch, which is emptied first, and copied from there into the overlay before the next text
 * reuses it. Sprite names go through a cache in front of the texture library and the uploads. The
 * overlay is only added to, so clearing it between frames is left to the caller.
 */
#include "platform/gl/render/ui_overlay.h"

#include "platform/gl/render/quad_builder.h"

namespace sr {

TextStyle textStyleOf(TextAlignment alignment, float lineHeight) {
  const Vec2 at = alignmentPoint(alignment);
  TextStyle style;
  style.sizePixels = lineHeight;
  // Each axis is split in three: x of 0 gives Left, 0.5 Center and 1 Right, and y does the same
  // from Top to Bottom.
  style.alignX = at.x < 0.25f ? TextAlignX::Left : at.x > 0.75f ? TextAlignX::Right : TextAlignX::Center;
  style.alignY = at.y < 0.25f ? TextAlignY::Top : at.y > 0.75f ? TextAlignY::Bottom : TextAlignY::Middle;
  return style;
}

const GpuTexture* UiOverlay::sprite(std::string_view name, GpuResources& resources) {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(name);
  // The result may be a stored nullptr: a name refused once stays a plain colour for this
  // overlay's life and is not looked up again.
  if (it != sprites_.end()) return it->second;
  std::string error;
  TextureRef texture = textures_.get(name, &error);
  const GpuTexture* gpu = texture ? &resources.texture(*texture) : nullptr;
  if (!gpu) log_.info("ui: sprite \"" + std::string(name) + "\": " + error + "; drawn as its plain colour");
  // The library keeps the texture (and `resources` its upload) for the whole run.
  sprites_.emplace(std::string(name), gpu);
  return gpu;
}

void UiOverlay::append(const UiFrame& ui, GpuResources& resources, OverlayList& overlay) {
  for (const UiDrawItem& item : ui.items) {
    if (item.kind == UiDrawKind::Image) {
      ImageQuad q;
      q.rect = item.rect;
      q.visible = item.visibleRect;
      q.color = item.color;
      q.sprite = sprite(item.sprite, resources);
      // Other fills leave radialFill at 1 and show only through visibleRect.
      if (item.imageType == ImageType::Filled && item.fillMethod == FillMethod::Radial) {
        q.radialFill = item.fillAmount;
        q.radialReversed = item.fillReversed;
      }
      appendImage(q, overlay.uiQuads, overlay.uiBatches);
      continue;
    }
    if (item.text.empty() || item.lineHeightPixels <= 0) continue;
    glyphs_.clear();
    TextStyle style = textStyleOf(item.alignment, item.lineHeightPixels);
    style.wrap = true;  // a label longer than its box goes on to the next line
    layoutText(item.text, style, {item.rect.left, item.rect.top, item.rect.width(), item.rect.height()}, atlas_,
               glyphs_, layout_);
    appendGlyphs(glyphs_, item.color, overlay.uiQuads, overlay.uiBatches);
  }
  for (const WorldTextItem& text : ui.worldTexts) {
    if (text.text.empty() || text.lineHeightMeters <= 0) continue;
    glyphs_.clear();
    // Laid out about the object's origin (a box of no size), in metres before the scale.
    layoutText(text.text, textStyleOf(text.alignment, text.lineHeightMeters), {0, 0, 0, 0}, atlas_, glyphs_,
               layout_);
    appendWorldGlyphs(glyphs_, text.color, Mat4::trs(text.position, text.rotation, text.scale),
                      overlay.worldTextQuads);
  }
}

}  // namespace sr
