#pragma once
// UiFrame: what a backend needs to draw the UI of one frame, gathered by the UI system in
// the presentation stage (UiSystem::gatherFrame, called by RenderSystem::present between the
// scene's batches and the end of the frame). Flat vectors of values in draw order, reused
// from frame to frame. Texts and sprite names are borrowed from the components: read them
// during the backend's call only.

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/text_alignment.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace sr {

enum class UiDrawKind { Image, Text };

// One image or text of a canvas, in screen pixels (y down). Later items are drawn on top.
struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  ScreenRect rect;          // the element's whole rectangle
  Color color = Color::white();
  // ---- images
  std::string_view sprite;  // the sprite's name; empty: a plain rectangle of the colour
  ScreenRect visibleRect;   // the part shown: a linear fill's strip, else the whole rect
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillReversed = false;
  float fillAmount = 1;     // 0..1; a radial fill is cut to this sector by the backend
  // ---- texts
  std::string_view text;    // UTF-8
  float lineHeightPixels = 0;  // the text's font size in canvas units times the scale here
  TextAlignment alignment = TextAlignment::Center;
};

// A label on a 3D object. In the world: drawn in the object's plane (x right, y up) facing
// along its forward axis, aligned about its origin. On the screen, through the main camera
// (RenderSystem::worldToScreen): where its origin appears and how tall a line looks there,
// for a backend that draws labels flat over the scene.
struct WorldTextItem {
  std::string_view text;    // UTF-8
  Vec3 position;            // the object's origin, world metres
  Quat rotation;
  Vec3 scale{1, 1, 1};      // the object's world scale
  float lineHeightMeters = 0.5f;  // before the scale
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::Center;
  Vec3 screenPosition;      // pixels x, y (top left origin, y down); z the depth in metres,
                            // 0 or less behind the camera: then do not draw it
  float lineHeightPixels = 0;  // the projected line height along the object's up axis; 0 behind
};

struct UiFrame {
  std::vector<UiDrawItem> items;           // every active canvas, in draw order
  std::vector<WorldTextItem> worldTexts;   // in the order they were shown
};

}  // namespace sr
