#pragma once
// UiRect: the rectangle of one object of a canvas's tree, laid out inside its parent's
// rectangle. Every object of a UI tree carries one (an object without one counts as an
// empty rectangle at its origin). Coordinates follow the screen: x to the right, y DOWN.
//
//   anchorMin, anchorMax  points of the parent's rectangle, (0, 0) its top left and (1, 1)
//                         its bottom right. Equal anchors pin the element to one point of the
//                         parent; apart, the element stretches with the parent between them.
//   pivot                 the element's own reference point, (0, 0) its top left.
//   position              offset of the pivot from the anchors' reference point (the point
//                         between the anchors given by the pivot), in the parent's units.
//   size                  the element's size beyond the span between its anchors: with equal
//                         anchors it is the size itself; with stretched anchors -40 leaves a
//                         margin of 20 on each side.
//
// Units are canvas units (reference pixels; see Canvas), so a layout made for 1080 × 1920
// keeps its look on every screen. The rectangle drives the object's transform: the object's
// local position is kept at anchors + position, so an object's world position is its pivot
// in screen pixels and its scale (times the canvas scale) sizes its rectangle. Moving the
// object (a tween, setPosition) moves the element: the move is taken into `position` at the
// next layout. Rotation is not applied to rectangles.
//
// Layout runs for every canvas in the frame's input stage (UiSystem::dispatchPointer), and
// for one element and its parents whenever screenRect() is read.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/screen_rect.h"

namespace sr {

// A rectangle in an object's own space, in canvas units: its top-left corner relative to
// the object's origin, and its size.
struct LocalFrame {
  Vec2 min;
  Vec2 size;
};

class UiRect : public Component {
 public:
  static constexpr const char* TypeName = "UiRect";
  // Before every other component of objects entering the world together: layout is in place
  // when game components are created, and a panel hidden by a game component's created hook
  // has been seen shown first (the show/hide trace relies on it).
  static constexpr int CreationPriority = -1000000;
  static void reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size);
  }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};

  // ---- reading the layout
  // The element's size in canvas units: the span between the anchors in the parent's
  // rectangle, plus `size`.
  Vec2 extent() const;
  // The element's rectangle in its own space (origin at the pivot).
  LocalFrame frame() const;
  // The rectangle in screen pixels, after laying out this element and its parents.
  ScreenRect screenRect();

  // ---- layout
  // Takes in any move of the object since the last layout, then sets the object's local
  // position from the anchors and `position` inside `parent` (the parent's frame).
  // Returns this element's frame. The UI system calls it parents first.
  LocalFrame applyIn(const LocalFrame& parent);

  // ---- hooks
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onBeforeFieldsWritten() override;
  void onAfterFieldsRead() override;

 private:
  Vec2 anchorReference(const LocalFrame& parent) const;
  void takeInMove();

  bool applied_ = false;
  Vec2 appliedLocal_;      // the local position the last layout wrote
  Vec2 appliedReference_;  // the anchors' reference point it used
  // Show/hide trace: only the object that was itself shown or hidden is reported, not every
  // element under it (see onEnable).
  bool startsHidden_ = false;  // inactive in its file or template
  bool hiddenItself_ = false;  // its last disable came from hiding this very object
  bool everEnabled_ = false;
};

// The frame of `object` as a parent: a canvas's whole extent (origin at its top left), a
// UiRect's frame, or an empty frame at the origin for any other object.
LocalFrame parentFrameOf(const Object& object);

// The screen rectangle that `frame` covers on `object`, through the object's world position
// and scale.
ScreenRect screenRectOf(const Object& object, const LocalFrame& frame);

}  // namespace sr
