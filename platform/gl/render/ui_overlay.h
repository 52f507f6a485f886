#pragma once
// The engine's UI frame as overlay quads: canvas images (sprite, colour, linear or radial
// fill) and texts in screen pixels, in the UI's draw order, and world texts as glyph quads
// in their objects' planes. Sprites are texture names of the engine's TextureLibrary (a
// recipe path such as "textures/panel.json" or a name given by code), resolved and uploaded
// on first use; an unknown sprite is logged once and drawn as its plain colour. Called by
// GlRenderBackend::drawUi every frame.

#include "engine/log/log.h"
#include "engine/render/texture_library.h"
#include "engine/ui/ui_frame.h"
#include "platform/gl/render/gpu_resources.h"
#include "platform/gl/render/overlay_list.h"
#include "platform/gl/text/glyph_atlas.h"
#include "platform/gl/text/text_layout.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sr {

// Where a text sits in its box, in the layout's terms.
TextStyle textStyleOf(TextAlignment alignment, float lineHeight);

class UiOverlay {
 public:
  // Borrowed: all three outlive the overlay.
  UiOverlay(TextureLibrary& textures, Log& log, const GlyphAtlas& atlas)
      : textures_(textures), log_(log), atlas_(atlas) {}

  // Appends `ui`'s items to overlay.uiQuads/uiBatches and its world texts to
  // overlay.worldTextQuads.
  // Sprites are uploaded through `resources`.
  void append(const UiFrame& ui, GpuResources& resources, OverlayList& overlay);

 private:
  const GpuTexture* sprite(std::string_view name, GpuResources& resources);

  TextureLibrary& textures_;
  Log& log_;
  const GlyphAtlas& atlas_;
  // Looked up by string_view, so a frame's lookups allocate nothing.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Resolved sprites by name; nullptr for a name the library refused (logged once).
  std::unordered_map<std::string, const GpuTexture*, NameHash, std::equal_to<>> sprites_;
  std::vector<GlyphQuad> glyphs_;  // scratch, kept to avoid allocating every frame
  TextLayoutScratch layout_;
};

}  // namespace sr
