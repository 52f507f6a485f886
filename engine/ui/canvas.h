#pragma once
// Canvas: the root of a screen-space UI tree. Its tree is laid out on a reference
// resolution (portrait 1080 × 1920 unless the scene says otherwise) scaled to the screen:
//   match Width   the reference width fills the screen's width; the canvas is as tall as
//                 the screen's shape makes it (a taller phone shows more canvas at the
//                 bottom and top, where bottom- and top-anchored elements sit).
//   match Height  the reference height fills the screen's height; the width follows.
// One canvas unit is scale() screen pixels. The canvas places its own object at the
// screen's top left with no rotation and a scale of (scale, scale, 1), so the world
// position of every object under it is in screen pixels (y down).
//
// Canvases are drawn in order of sortOrder, then tree order; later ones are on top and take
// pointer presses first. A canvas inside another canvas's tree is drawn as its own canvas.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

#include <array>

namespace sr {

enum class CanvasMatch { Width, Height };

template <>
struct EnumNames<CanvasMatch> {
  static constexpr std::array<const char*, 2> names{"Width", "Height"};
};

class Canvas : public Component {
 public:
  static constexpr const char* TypeName = "Canvas";
  // Placed before the UiRects of its tree are laid out on entering the world.
  static constexpr int CreationPriority = UiRect::CreationPriority - 1;
  static void reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceSize", &Canvas::referenceSize)
        .field("match", &Canvas::match)
        .field("sortOrder", &Canvas::sortOrder);
  }

  Vec2 referenceSize{1080, 1920};  // canvas units; sizes below 1 count as 1
  CanvasMatch match = CanvasMatch::Width;
  int sortOrder = 0;

  // Screen pixels per canvas unit on the current screen.
  float scale() const;
  // The canvas's extent in canvas units: the screen divided by scale().
  Vec2 size() const;
  // The whole canvas as a parent frame (origin at its top left).
  LocalFrame frame() const { return {Vec2{}, size()}; }
  // Places the object for the current screen (see above). The UI system calls it at every
  // layout; cheap when nothing changed.
  void applyPlacement();

  void onCreate() override { applyPlacement(); }
  void onEnable() override;
  void onDisable() override;
};

}  // namespace sr
